#include "integrations/plantillas.h"

#include "core/consultas.h"
#include "core/estado.h"
#include "core/textoregistro.h"
#include "integrations/procesadortextos.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/paths.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vq::integraciones {

namespace {

    const QStringList kTablasPlantilla
        = { QStringLiteral("Clientes"), QStringLiteral("Proveedores"), QStringLiteral("Camareros") };

    // Columns that hold a password, a PIN or what signs a person in: they
    // never fill a template.
    QStringList columnas_ocultas(const QString& tabla)
    {
        if (tabla.compare(QStringLiteral("Camareros"), Qt::CaseInsensitive) == 0)
            return { QStringLiteral("Contra"), QStringLiteral("rediff") };
        return {};
    }

    QStringList ficheros_de(const QString& carpeta, const QString& patron)
    {
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(patron), QRegularExpression::CaseInsensitiveOption);
        QStringList nombres;
        for (const QString& n : QDir(carpeta).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
            if (re.match(n).hasMatch())
                nombres << n;
        return nombres;
    }

    bool crea_carpeta(const QString& ruta)
    {
        return QFileInfo(ruta).isDir() || QDir().mkdir(ruta);
    }

} // namespace

QString une_ruta(const QString& carpeta, const QString& parte)
{
    if (carpeta.isEmpty())
        return parte;
    if (carpeta.endsWith(u'/') || carpeta.endsWith(QDir::separator()))
        return carpeta + parte;
    return carpeta + u'/' + parte;
}

QString nombre_copia_plantilla(const QString& codigo, const QString& plantilla, const QDateTime& reloj)
{
    return blanquea_controles(codigo) + reloj.toString(QStringLiteral("MMddyyHmmss")) + QStringLiteral(" - ")
        + blanquea_controles(plantilla);
}

QString nombre_pdf_plantilla(const QString& etiqueta, const QString& plantilla, const QDateTime& reloj)
{
    const qsizetype punto = plantilla.lastIndexOf(u'.');
    const QString nombre = punto >= 0 ? plantilla.left(punto) : plantilla;
    // The label becomes part of a file name in the documents folder, never
    // a path: its slashes (as in "Bar S/N") become dashes, and a control
    // character an import kept in the record (a NUL would cut the name
    // short) a blank.
    QString parte = blanquea_controles(etiqueta);
    parte.replace(u'/', u'-').replace(u'\\', u'-');
    return parte + QStringLiteral(" - ") + blanquea_controles(nombre) + QStringLiteral(" - ")
        + reloj.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".pdf");
}

LogicaDocumentos::LogicaDocumentos(const QString& tabla, const QString& codigo)
    : m_tabla(tabla)
    , m_codigo(codigo)
{
}

bool LogicaDocumentos::codigo_valido() const
{
    static const QRegularExpression numero(QStringLiteral("^-?\\d{1,9}$"));
    return numero.match(m_codigo.trimmed()).hasMatch();
}

void LogicaDocumentos::carga()
{
    const QString programa = programFolder();
    const QString documentos = une_ruta(programa, QStringLiteral("Documentos"));
    CarpetaDocumentos = une_ruta(documentos, m_tabla);
    const QString plantillas = une_ruta(programa, QStringLiteral("Plantillas"));
    CarpetaTemporal = une_ruta(plantillas, QStringLiteral("tmp"));
    CarpetaPlantillas = une_ruta(plantillas, m_tabla);
    if (kTablasPlantilla.contains(m_tabla)) {
        for (const QString& c : { documentos, CarpetaDocumentos, plantillas, CarpetaTemporal, CarpetaPlantillas })
            crea_carpeta(c);
    }

    const QString campo = m_tabla == QStringLiteral("Camareros") ? QStringLiteral("Nombre") : QStringLiteral("Razon social");
    if (codigo_valido() && kTablasPlantilla.contains(m_tabla) && estado().BaseDatosEmpresa)
        m_etiqueta = dime_campo_tabla(m_tabla, vb::clng(m_codigo.trimmed()), campo, true, true);
    else
        m_etiqueta = m_codigo + QStringLiteral(" - ") + kNoExiste;
}

QStringList LogicaDocumentos::plantillas() const { return ficheros_de(CarpetaPlantillas, QStringLiteral("*.doc")); }

QStringList LogicaDocumentos::documentos() const
{
    return ficheros_de(CarpetaDocumentos, m_codigo + QStringLiteral(" -*.pdf"));
}

QString LogicaDocumentos::correo() const
{
    if (!codigo_valido() || !kTablasPlantilla.contains(m_tabla) || !estado().BaseDatosEmpresa)
        return {};
    return dime_campo_tabla(m_tabla, vb::clng(m_codigo.trimmed()), QStringLiteral("E-Mail"), false, false);
}

bool LogicaDocumentos::rellena(ProcesadorTextos& p, const QString& sql, const QString& sufijo,
    const QStringList& ocultas, const std::function<void(int, int)>& progreso, bool& ultimo)
{
    db::Database& base = base_empresa_abierta();
    db::Params params;
    if (sql.contains(u'?'))
        params = db::Params(QVariantList { QVariant(vb::clng(m_codigo.trimmed())) });
    auto rs = base.openRecordset(sql, db::RecordsetType::Snapshot, params);
    for (; !rs->eof(); rs->moveNext()) {
        const int columnas = rs->fieldCount();
        if (progreso)
            progreso(columnas - 1, 0);
        for (int i = 0; i < columnas; ++i) {
            const QString nombre = rs->fieldName(i);
            bool oculta = false;
            for (const QString& o : ocultas)
                oculta = oculta || nombre.compare(o, Qt::CaseInsensitive) == 0;
            if (oculta)
                continue;
            ultimo = p.reemplaza_todo(u'{' + nombre + sufijo, vb::cstr(rs->value(i)));
            if (progreso)
                progreso(columnas - 1, i);
        }
    }
    rs->close();
    return true;
}

bool LogicaDocumentos::genera(const QString& plantilla, const std::function<void(int, int)>& progreso)
{
    UltimoPdf.clear();
    const auto falla = [](const QString& texto) {
        msgBox(texto, MsgIcon::Critical);
        return false;
    };
    if (!kTablasPlantilla.contains(m_tabla))
        return falla(QStringLiteral("No se pueden crear documentos de la tabla %1.").arg(m_tabla));
    if (!codigo_valido())
        return falla(QStringLiteral("El código \"%1\" no es válido: debe ser un número.").arg(m_codigo));
    if (plantilla.isEmpty())
        return falla(QStringLiteral("Seleccione una plantilla."));
    // Without its record the document would keep the record's placeholders:
    // none is made nor announced.
    try {
        auto c = base_empresa_abierta().openCursor(
            QStringLiteral("SELECT [Codigo] FROM [%1] WHERE [Codigo] = ?").arg(m_tabla),
            { QVariant(vb::clng(m_codigo.trimmed())) });
        if (c->eof())
            return falla(QStringLiteral("No existe ningún registro de %1 con el código %2: no se ha creado el documento.")
                             .arg(m_tabla, m_codigo.trimmed()));
    } catch (const std::exception& e) {
        return falla(QString::fromUtf8(e.what()));
    }

    const QString origen = une_ruta(CarpetaPlantillas, plantilla);
    const QString copia = une_ruta(CarpetaTemporal, nombre_copia_plantilla(m_codigo, plantilla, Reloj()));
    if (QFileInfo::exists(copia))
        QFile::remove(copia);
    if (!QFile::copy(origen, copia))
        return falla(QStringLiteral("No se puede copiar la plantilla %1 en %2.")
                         .arg(QDir::toNativeSeparators(origen), QDir::toNativeSeparators(CarpetaTemporal)));

    bool ultimo = false;
    {
        std::unique_ptr<ProcesadorTextos> p = crea_procesador_textos();
        if (!p->abre(copia))
            return falla(p->error());
        try {
            rellena(*p, QStringLiteral("SELECT * FROM [Datos Empresa]"), QStringLiteral(" empresa}"),
                { QStringLiteral("Contraseña") }, progreso, ultimo);
            rellena(*p, QStringLiteral("SELECT * FROM [%1] WHERE Codigo = ?").arg(m_tabla), QStringLiteral("}"),
                columnas_ocultas(m_tabla), progreso, ultimo);
        } catch (const std::exception& e) {
            p->cierra();
            return falla(QString::fromUtf8(e.what()));
        }
        if (!p->guarda())
            return falla(p->error());
    }

    const QString pdf = une_ruta(CarpetaDocumentos, nombre_pdf_plantilla(m_etiqueta, plantilla, Reloj()));
    if (!convierte_word_a_pdf(copia, pdf))
        return false;
    msgBox(QStringLiteral(" Plantilla Creada Correctamente "), MsgIcon::Information);
    if (ultimo) {
        UltimoPdf = pdf;
        Mensaje = QStringLiteral(" Proceso Completado");
    }
    return true;
}

bool LogicaDocumentos::agrega_plantilla(const QString& fichero)
{
    if (fichero.isEmpty() || CarpetaPlantillas.isEmpty())
        return false;
    const QString destino = une_ruta(CarpetaPlantillas, QFileInfo(fichero).fileName());
    if (QFileInfo(destino).absoluteFilePath() == QFileInfo(fichero).absoluteFilePath())
        return true;
    const QString aparte = destino + QStringLiteral(".nueva");
    QFile::remove(aparte);
    if (!QFile::copy(fichero, aparte))
        return false;
    QFile::remove(destino);
    if (!QFile::rename(aparte, destino)) {
        QFile::remove(aparte);
        return false;
    }
    return true;
}

} // namespace vq::integraciones
