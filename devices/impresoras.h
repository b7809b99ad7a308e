#pragma once
// The printers of the terminal: the list of installed printers (the CUPS
// destinations: device name, device URI as the port), raw jobs sent to one of
// them, and the program's printer object, which prints text and pictures on
// pages measured in centimetres. One current printer for the whole program
// (impresora_actual() of core); making one current lasts until another is.
//
// Each part has the real implementation and a fake that records what was
// printed, for the tests of the printouts.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "devices/medidatexto.h"

namespace vq {

struct ImpresoraInstalada {
    QString DeviceName;
    QString Port; // the device URI: "socket://host:9100", "usb://…", "ipp://…"
    // A queue with a driver that makes pages of what it prints (a PDF
    // printer, an office printer): raw receipt bytes would reach it as
    // nothing it can print. A raw queue, or a printer reached straight by
    // its socket, is none.
    bool pagina = false;
};

enum class TipoDatosTrabajo { Raw, Texto };

// One raw job on one printer. escribe adds bytes to the job; termina submits
// it and says whether the printer took every byte. A job destroyed without
// termina is cancelled: nothing of it is printed.
class TrabajoRaw {
public:
    virtual ~TrabajoRaw();
    virtual bool escribe(const QByteArray& datos) = 0;
    virtual bool termina() = 0;
};

class Impresoras {
public:
    virtual ~Impresoras();
    // The installed printers in the system's order.
    virtual QList<ImpresoraInstalada> lista() = 0;
    // The system's default printer; "" when there is none.
    virtual QString predeterminada();
    // A job on the printer of that device name; nullptr when it cannot be
    // opened (not installed, not reachable).
    virtual std::unique_ptr<TrabajoRaw> abre_trabajo(
        const QString& impresora, TipoDatosTrabajo tipo, const QString& documento)
        = 0;
};

// The CUPS destinations. A printer whose device URI is
// "socket://host[:port]" (9100 by default) is reached straight over TCP; any
// other goes through its CUPS queue in raw format.
class ImpresorasSistema : public Impresoras {
public:
    QList<ImpresoraInstalada> lista() override;
    QString predeterminada() override;
    std::unique_ptr<TrabajoRaw> abre_trabajo(
        const QString& impresora, TipoDatosTrabajo tipo, const QString& documento) override;
};

// A fixed list of printers, reached as the system's are (a terminal set up by
// hand, and the tests that print to a listener of their own).
class ImpresorasFijas : public ImpresorasSistema {
public:
    explicit ImpresorasFijas(QList<ImpresoraInstalada> lista)
        : m_lista(std::move(lista))
    {
    }
    QList<ImpresoraInstalada> lista() override { return m_lista; }
    QString predeterminada() override { return m_lista.isEmpty() ? QString() : m_lista.first().DeviceName; }

private:
    QList<ImpresoraInstalada> m_lista;
};

// A raw job straight to a network printer's port.
std::unique_ptr<TrabajoRaw> abre_trabajo_socket(const QString& uri);

// Printers in memory: every job is kept with its bytes.
class ImpresorasFalsas : public Impresoras {
public:
    struct Documento {
        QString impresora;
        TipoDatosTrabajo tipo = TipoDatosTrabajo::Raw;
        QString nombre;
        QByteArray datos;
        bool terminado = false;
    };
    explicit ImpresorasFalsas(QStringList nombres = {});
    QList<ImpresoraInstalada> lista() override { return instaladas; }
    std::unique_ptr<TrabajoRaw> abre_trabajo(
        const QString& impresora, TipoDatosTrabajo tipo, const QString& documento) override;

    QList<ImpresoraInstalada> instaladas;
    QStringList no_abren; // device names whose opening fails
    bool pierde_bytes = false; // writes report that bytes were lost
    QList<Documento> documentos;
    QStringList intentos; // every device name an opening was tried on
};

// The printer object. Positions in centimetres from the page's top-left
// corner; the page size in twips (567 to the centimetre), 0 for the printer's
// own.
class ObjetoImpresora {
public:
    virtual ~ObjetoImpresora();

    QString FontName = QStringLiteral("Arial");
    double FontSize = 10.0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;
    uint32_t ForeColor = 0; // 0x00BBGGRR
    double CurrentX = 0.0;
    double CurrentY = 0.0;
    // The width of lines, in dots of 1/300 inch.
    int32_t DrawWidth = 1;

    // The current font as a measured font.
    FuenteTexto fuente() const;
    void pon_fuente(const FuenteTexto& f);

    // The current printer's device name.
    QString DeviceName() const;
    // Draws the text at the print position and moves to the start of the
    // next line.
    virtual void imprime(const QString& texto) = 0;
    // How far imprime moves down in the current font, in centimetres.
    virtual double alto_linea() const { return alto_linea_twips(fuente()) / 567.0; }
    virtual void nueva_pagina() = 0;
    // Sends what was drawn as one print job; nothing when nothing was drawn.
    // False when the job could not be submitted.
    virtual bool fin_documento() = 0;
    // A picture at its own size, top-left corner at (x, y); the print
    // position stays.
    virtual void dibuja_imagen(const QImage& imagen, double x, double y) = 0;
    // The printable width, in centimetres.
    virtual double ScaleWidth() const = 0;
    virtual void pon_tamaño_pagina(int32_t ancho_twips, int32_t alto_twips) = 0;
    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    // A straight line from the print position to (x, y) in ForeColor; the
    // print position moves to (x, y).
    virtual void dibuja_linea(double x, double y) = 0;
    // The rectangle between the print position and (x, y), its outline or
    // filled, in that colour (0x00BBGGRR); the print position moves to (x, y).
    virtual void dibuja_rectangulo(double x, double y, uint32_t color, bool relleno) = 0;
    // The width of the text in the current font, in centimetres.
    virtual double ancho_texto(const QString& texto) const = 0;

    // The printable height, in centimetres.
    virtual double ScaleHeight() const = 0;
    // Orientation (1 portrait, 2 landscape) and copies of the documents to
    // come; the printable width and height follow the orientation at once.
    virtual void pon_orientacion(int orientacion) = 0;
    virtual int orientacion() const = 0;
    virtual void pon_copias(int copias) = 0;
    // The width and the height (all its own lines) of a text in the font
    // given, in centimetres: the one measure of printed text.
    virtual double mide_ancho(const FuenteTexto& f, const QString& texto) const;
    virtual double mide_alto(const FuenteTexto& f, const QString& texto) const;
    // A text in a rectangle (centimetres) in the current font and ForeColor;
    // formato as the system's text drawing flags: 0 left, 1 centred, 2 right,
    // 16 wraps at word breaks. "&" is drawn as itself. recorta: nothing of it
    // shows outside the rectangle. The print position stays.
    virtual void dibuja_texto_caja(const QRectF& caja, const QString& texto, int formato, bool recorta) = 0;
    // The top-left part, ancho by alto centimetres, of a picture at its own
    // size, its corner at (x, y). The print position stays.
    virtual void dibuja_imagen_recortada(const QImage& imagen, double x, double y, double ancho, double alto) = 0;
    // Drops the document in progress: nothing of it is printed.
    virtual void cancela_documento() = 0;
};

// Remembers the printer object's font name, size (as a whole number), bold
// and underline, and puts them back with restaura() or on leaving the scope.
class GuardaFuenteImpresora {
public:
    explicit GuardaFuenteImpresora(ObjetoImpresora& p);
    ~GuardaFuenteImpresora() { restaura(); }
    GuardaFuenteImpresora(const GuardaFuenteImpresora&) = delete;
    GuardaFuenteImpresora& operator=(const GuardaFuenteImpresora&) = delete;
    void restaura();

private:
    ObjetoImpresora& m_p;
    QString m_fuente;
    double m_tamaño;
    bool m_negrita;
    bool m_subrayado;
    bool m_pendiente = true;
};

// Over QPrinter and QPainter, on the current printer; or, given a file, every
// document as a PDF file there.
class ObjetoImpresoraQt : public ObjetoImpresora {
public:
    explicit ObjetoImpresoraQt(QString fichero_pdf = {});
    ~ObjetoImpresoraQt() override;
    void imprime(const QString& texto) override;
    void nueva_pagina() override;
    bool fin_documento() override;
    void dibuja_imagen(const QImage& imagen, double x, double y) override;
    double ScaleWidth() const override;
    void pon_tamaño_pagina(int32_t ancho_twips, int32_t alto_twips) override;
    int32_t Width() const override;
    int32_t Height() const override;
    void dibuja_linea(double x, double y) override;
    void dibuja_rectangulo(double x, double y, uint32_t color, bool relleno) override;
    double ancho_texto(const QString& texto) const override;
    double ScaleHeight() const override;
    void pon_orientacion(int orientacion) override;
    int orientacion() const override;
    void pon_copias(int copias) override;
    void dibuja_texto_caja(const QRectF& caja, const QString& texto, int formato, bool recorta) override;
    void dibuja_imagen_recortada(const QImage& imagen, double x, double y, double ancho, double alto) override;
    void cancela_documento() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Records each printed line with the font it had, and each document ended.
class ObjetoImpresoraFalso : public ObjetoImpresora {
public:
    struct Linea {
        QString impresora;
        QString texto;
        QString fuente;
        double tamaño = 0;
        bool negrita = false;
        bool cursiva = false;
        bool subrayado = false;
        double x = 0;
        double y = 0;
    };
    // A text drawn in a rectangle, on the page it went to (1 the first of
    // its document).
    struct Caja {
        QRectF caja;
        QString texto;
        FuenteTexto fuente;
        int formato = 0;
        int pagina = 1;
    };
    struct Documento {
        QString impresora;
        QList<Linea> lineas;
        int paginas = 1;
        QList<Caja> cajas;
        int copias = 1;
        int orientacion = 1;
    };
    // A line or rectangle drawn, with its two corners.
    struct Trazo {
        enum Clase { Linea, Cuadro, CuadroRelleno } clase = Linea;
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        uint32_t color = 0;
    };
    void imprime(const QString& texto) override;
    double alto_linea() const override { return FontSize * 2.54 / 72.0 * 1.15; }
    void nueva_pagina() override;
    bool fin_documento() override;
    void dibuja_imagen(const QImage& imagen, double x, double y) override;
    double ScaleWidth() const override { return 21.0; }
    void pon_tamaño_pagina(int32_t ancho_twips, int32_t alto_twips) override;
    int32_t Width() const override { return m_ancho; }
    int32_t Height() const override { return m_alto; }
    void dibuja_linea(double x, double y) override;
    void dibuja_rectangulo(double x, double y, uint32_t color, bool relleno) override;
    // 0.2 cm a character, whatever the font; a line 1.15 times the size.
    double ancho_texto(const QString& texto) const override { return texto.size() * 0.2; }
    double ScaleHeight() const override { return m_orientacion == 2 ? 19.0 : 27.7; }
    void pon_orientacion(int orientacion) override { m_orientacion = orientacion == 2 ? 2 : 1; }
    int orientacion() const override { return m_orientacion; }
    void pon_copias(int c) override { copias = c; }
    double mide_ancho(const FuenteTexto& f, const QString& texto) const override;
    double mide_alto(const FuenteTexto& f, const QString& texto) const override;
    void dibuja_texto_caja(const QRectF& caja, const QString& texto, int formato, bool recorta) override;
    void dibuja_imagen_recortada(const QImage& imagen, double x, double y, double ancho, double alto) override;
    void cancela_documento() override;

    QList<Caja> cajas; // drawn, not yet ended
    int copias = 1;
    int cancelados = 0;

    QList<Trazo> trazos;
    QList<Linea> pendientes; // drawn, not yet ended
    int paginas_pendientes = 1;
    QList<Documento> documentos;
    bool rechaza_trabajos = false;

private:
    int32_t m_ancho = 11906;
    int32_t m_alto = 16838;
    int m_orientacion = 1;
};

// The printers and the printer object in use (the system's unless a test
// installs others).
Impresoras& impresoras_sistema();
ObjetoImpresora& objeto_impresora();
void instala_impresoras(std::unique_ptr<Impresoras> impresoras);
void instala_objeto_impresora(std::unique_ptr<ObjetoImpresora> objeto);

// The current printer's device name: the one made current, else the
// system's default.
QString nombre_impresora_actual();
// Makes an installed printer the current one.
void selecciona_impresora(const QString& nombre);

} // namespace vq
