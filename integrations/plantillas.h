#pragma once
// The document templates of a customer, supplier or waiter, without a
// window: the folders of the table, the templates offered, the PDFs already
// made for the record, and a generation: the template copied to a working
// copy, its placeholders filled with the company's and the record's columns,
// the copy saved and turned into a PDF.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace vq::integraciones {

// The parts of a path joined with the platform's separator, none added after
// a folder that already ends with one (the root).
QString une_ruta(const QString& carpeta, const QString& parte);
// The working copy of a template: the code, the clock as "MMddyyHmmss",
// " - " and the template's file name. No file name made here holds a
// control character: each goes as a blank.
QString nombre_copia_plantilla(const QString& codigo, const QString& plantilla, const QDateTime& reloj);
// The PDF of a generation: the record label (a "/" or "\\" in it as "-"),
// " - ", the template's name up to its last ".", " - ", the clock as
// "yyyyMMddhhmmss" and ".pdf".
QString nombre_pdf_plantilla(const QString& etiqueta, const QString& plantilla, const QDateTime& reloj);

class LogicaDocumentos {
public:
    // tabla: "Clientes", "Proveedores" or "Camareros"; codigo as the record
    // form passed it.
    LogicaDocumentos(const QString& tabla, const QString& codigo);

    // Makes the folders that are missing and reads the record label.
    void carga();

    QString CarpetaPlantillas;
    QString CarpetaTemporal;
    QString CarpetaDocumentos;
    // The PDF of the last generation; empty when it was not written.
    QString UltimoPdf;
    // The line of the status panel.
    QString Mensaje = QStringLiteral("Procesando...");

    QString tabla() const { return m_tabla; }
    QString codigo() const { return m_codigo; }
    // The code, " - " and the record's name (or " ¡¡ NO EXISTE !! ").
    QString etiqueta() const { return m_etiqueta; }
    // The templates of the table ("*.doc") and the record's PDFs (the code
    // followed by " -*.pdf"), file names only, sorted, matched without
    // regard to case.
    QStringList plantillas() const;
    QStringList documentos() const;
    // The record's e-mail address ("" when it has none or does not exist).
    QString correo() const;

    // Fills the template (a file name of CarpetaPlantillas) and turns it into
    // a PDF. progreso gets (maximum, value) of the table being filled. True
    // when the PDF was written; a failure has been shown to the person.
    bool genera(const QString& plantilla, const std::function<void(int, int)>& progreso = {});
    // Copies a file into the templates folder under its own name, replacing
    // a template of that name. False when it could not be copied.
    bool agrega_plantilla(const QString& fichero);

    // The clock used for the file names (tests fix it).
    std::function<QDateTime()> Reloj = [] { return QDateTime::currentDateTime(); };

private:
    bool codigo_valido() const;
    bool rellena(class ProcesadorTextos& p, const QString& sql, const QString& sufijo, const QStringList& ocultas,
        const std::function<void(int, int)>& progreso, bool& ultimo);

    QString m_tabla;
    QString m_codigo;
    QString m_etiqueta;
};

} // namespace vq::integraciones
