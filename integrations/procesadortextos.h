#pragma once
// The word processor behind the document templates: open a document, replace
// text in its body, save it, and write a PDF rendering of a document. The
// program uses LibreOffice without a window (soffice, started with an
// argument list, never through a shell, with a private profile so that a
// LibreOffice open on the desktop does not take the job); tests put a fake in
// its place through pon_fabrica_procesador_textos.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace vq::integraciones {

class ProcesadorTextos {
public:
    virtual ~ProcesadorTextos() = default;
    // Opens a document for changing; false (and error()) when it cannot.
    virtual bool abre(const QString& ruta) = 0;
    // Replaces every occurrence of the text in the body of the open document,
    // as plain text, upper and lower case alike, also across runs of
    // different formatting. True when it ran to its end.
    virtual bool reemplaza_todo(const QString& buscar, const QString& reemplazo) = 0;
    // Saves the open document over the file it came from and closes it.
    virtual bool guarda() = 0;
    // Closes the open document, if any, without saving.
    virtual void cierra() = 0;
    // Writes a PDF rendering of the document at origen to pdf, leaving
    // origen unchanged.
    virtual bool convierte_a_pdf(const QString& origen, const QString& pdf) = 0;
    // What the last failure was, for the person.
    virtual QString error() const = 0;
};

// The word processor in use (LibreOffice unless a test installed another).
std::unique_ptr<ProcesadorTextos> crea_procesador_textos();
// Installs the maker of the word processor; an empty function puts
// LibreOffice back. Kept in the program context.
void pon_fabrica_procesador_textos(std::function<std::unique_ptr<ProcesadorTextos>()> fabrica);

// LibreOffice without a window.
class ProcesadorLibreOffice : public ProcesadorTextos {
public:
    ProcesadorLibreOffice();
    ~ProcesadorLibreOffice() override;
    bool abre(const QString& ruta) override;
    bool reemplaza_todo(const QString& buscar, const QString& reemplazo) override;
    bool guarda() override;
    void cierra() override;
    bool convierte_a_pdf(const QString& origen, const QString& pdf) override;
    QString error() const override { return m_error; }

    // The longest a conversion may take before it is stopped. The word
    // processor runs in a session of its own, so its helpers stop with it;
    // while it works the wait window shows the conversion and can cancel it.
    int SegundosLimite = 120;

    // Converts entrada to the format (a LibreOffice filter: "pdf", "fodt",
    // "doc:MS Word 97") into the folder; the result's path, or empty.
    QString convierte(const QString& entrada, const QString& formato, const QString& extension, const QString& carpeta);

private:
    struct Datos;
    std::unique_ptr<Datos> d;
    QString m_error;
};

// A flat ODF text document (.fodt) held in memory, whose body text is
// replaced the way the templates need.
class DocumentoOdfPlano {
public:
    DocumentoOdfPlano();
    ~DocumentoOdfPlano();
    bool carga(const QByteArray& xml);
    bool carga_fichero(const QString& ruta);
    // Replaces every occurrence in the paragraphs and headings of the body;
    // the number of occurrences replaced.
    int reemplaza_todo(const QString& buscar, const QString& reemplazo);
    QByteArray xml() const;
    bool guarda_fichero(const QString& ruta) const;
    // The text of the body, one line per paragraph.
    QString texto() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

// Turns a Word document into a PDF file. On failure the reason is shown to
// the person (critical box) and the result is false; the source document is
// never changed and no folder is made.
bool convierte_word_a_pdf(const QString& origen, const QString& pdf);

} // namespace vq::integraciones
