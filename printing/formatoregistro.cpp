#include "printing/formatoregistro.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

#include "core/sistema.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "printing/documentospapel.h"
#include "printing/exportahtml.h"
#include "printing/pruebaformato.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <algorithm>
#include <atomic>

namespace vq::impresion {

namespace {

    const QString kTablaFormatos = QStringLiteral("Formatos Impresion Documentos");
    const QString kTablaElementos = QStringLiteral("Campos Impresion Documentos");

    // The font size of a cell: none when it is no whole number from 0 to 255
    // and errors are trapped.
    std::optional<uint8_t> tamaño_celda(const QString& texto)
    {
        try {
            return texto_a_byte(texto);
        } catch (const std::exception&) {
            if (!estado().CapturaErrores)
                throw;
            return std::nullopt;
        }
    }

    // No section of a real format comes near it.
    constexpr qint64 kMaxFilasSeccion = 10000;

    bool es_venta_factura(const QString& fichero)
    {
        return fichero == u"Facturas de Venta" || fichero == u"Facturas Rectificativas de Venta";
    }

} // namespace

// ------------------------------------------------------------------ sections

int64_t SeccionFormato::nueva_version()
{
    // One count for every section of the run: rows read anew never carry a
    // version that a grid has already drawn from other rows.
    static std::atomic<int64_t> contador { 0 };
    return ++contador;
}

void SeccionFormato::pon_celda(int fila, int columna, const QString& texto)
{
    QString& c = m_filas[fila][size_t(columna)];
    if (c == texto)
        return;
    c = texto;
    m_version = nueva_version();
}

void SeccionFormato::pon_filas(QVector<Fila> filas)
{
    m_filas = std::move(filas);
    if (m_filas.isEmpty())
        m_filas.resize(1);
    m_version = nueva_version();
}

void SeccionFormato::limpia() { pon_filas({}); }

bool SeccionFormato::inserta_fila(int& fila, int& columna)
{
    const int recordada = columna;
    fila = std::clamp(fila, 0, filas() - 1);
    if (m_filas[fila][0].isEmpty()) {
        columna = recordada; // an empty item is never followed by a second one
        return false;
    }
    m_filas.insert(fila + 1, Fila {});
    m_version = nueva_version();
    ++fila;
    columna = 0;
    return true;
}

void SeccionFormato::elimina_fila(int& fila, int& columna)
{
    const int r = std::clamp(fila, 0, filas() - 1);
    if (filas() == 1)
        m_filas[0] = Fila {};
    else
        m_filas.remove(r);
    m_version = nueva_version();
    fila = std::min(r, filas() - 1);
    columna = 0;
}

namespace {

    // The conversions of one save: a cell text read once however many items
    // repeat it (positions and sizes do), with the text a stored value shows
    // as once it is asked for.
    class CeldasGuardadas {
    public:
        double numero(const QString& texto) { return entrada(texto).valor; }
        // What the stored number of that cell shows as when read back.
        const QString& muestra_numero(const QString& texto)
        {
            Numero& n = entrada(texto);
            if (!n.mostrado) {
                n.muestra = formatea_valor(QVariant(n.valor));
                n.mostrado = true;
            }
            return n.muestra;
        }
        std::optional<uint8_t> tamaño(const QString& texto) { return entrada_tamaño(texto).valor; }
        const QString& muestra_tamaño(const QString& texto) { return entrada_tamaño(texto).muestra; }
        const QString& muestra_si_no(bool v) const { return v ? m_si : m_no; }
        // A yes/no cell is yes only when it reads exactly as a stored yes shows.
        bool es_si(const QString& texto) const { return texto == m_si; }

    private:
        struct Numero {
            double valor = 0;
            QString muestra;
            bool mostrado = false;
        };
        struct Tamaño {
            std::optional<uint8_t> valor;
            QString muestra;
        };
        Numero& entrada(const QString& texto)
        {
            auto it = m_numeros.find(texto);
            if (it == m_numeros.end())
                it = m_numeros.insert(texto, lee_numero(texto));
            return *it;
        }
        // A whole number of up to three digits typed plainly is its own
        // value and shows as typed, whatever the regional settings.
        static Numero lee_numero(const QString& texto)
        {
            const qsizetype n = texto.size();
            if (n >= 1 && n <= 3 && (n == 1 || texto[0] != u'0')) {
                int valor = 0;
                bool cifras = true;
                for (const QChar c : texto) {
                    if (c < u'0' || c > u'9') {
                        cifras = false;
                        break;
                    }
                    valor = valor * 10 + (c.unicode() - u'0');
                }
                if (cifras)
                    return Numero { double(valor), texto, true };
            }
            return Numero { texto_a_single(texto), {}, false };
        }
        const Tamaño& entrada_tamaño(const QString& texto)
        {
            auto it = m_tamaños.constFind(texto);
            if (it == m_tamaños.constEnd()) {
                const std::optional<uint8_t> t = tamaño_celda(texto);
                it = m_tamaños.insert(texto, Tamaño { t, t ? formatea_valor(QVariant(int(*t))) : QString() });
            }
            return *it;
        }
        QHash<QString, Numero> m_numeros;
        QHash<QString, Tamaño> m_tamaños;
        const QString m_si = formatea_valor(QVariant(true));
        const QString m_no = formatea_valor(QVariant(false));
    };

    std::vector<ElementoFormato> convierte_seccion(
        const SeccionFormato& seccion, const QString& ubicacion, CeldasGuardadas& celdas)
    {
        std::vector<ElementoFormato> r;
        r.reserve(size_t(seccion.filas()));
        for (int i = 0; i < seccion.filas(); ++i) {
            const SeccionFormato::Fila& f = seccion.fila(i);
            if (f[0].isEmpty())
                continue;
            ElementoFormato e;
            e.Ubicacion = ubicacion;
            e.Linea = int32_t(r.size() + 1);
            e.Campo = f[0].left(25);
            e.Texto = f[1].left(255);
            e.Horizontal = celdas.numero(f[2]);
            e.Vertical = celdas.numero(f[3]);
            e.Alineacion = f[4].left(10);
            e.Fuente = f[5].left(25);
            e.Tamaño = celdas.tamaño(f[6]);
            e.Negrita = celdas.es_si(f[7]);
            e.Cursiva = celdas.es_si(f[8]);
            e.Subrayado = celdas.es_si(f[9]);
            e.FinHorizontal = celdas.numero(f[10]);
            e.FinVertical = celdas.numero(f[11]);
            e.Color = f[12];
            r.push_back(std::move(e));
        }
        return r;
    }

    // A text reads back as it was written unless it is no valid UTF-16 (a
    // cut that split a pair) or holds a NUL.
    bool vuelve_igual(const QString& t)
    {
        for (const QChar c : t)
            if (c.isNull() || c.isSurrogate())
                return QStringView(t).isValidUtf16() && !t.contains(QChar(0));
        return true;
    }

    // The rows a section shows once its items are read back, built from the
    // cells that were written (see lee_secciones); none when an item's
    // stored form is not known here (a size left to the column's default, a
    // text the file would not give back as it is), so the caller reads the
    // items back instead.
    std::optional<QVector<SeccionFormato::Fila>> filas_guardadas(
        const SeccionFormato& seccion, const std::vector<ElementoFormato>& elementos, CeldasGuardadas& celdas)
    {
        QVector<SeccionFormato::Fila> filas;
        filas.reserve(qsizetype(elementos.size()));
        size_t k = 0;
        for (int i = 0; i < seccion.filas() && k < elementos.size(); ++i) {
            const SeccionFormato::Fila& f = seccion.fila(i);
            if (f[0].isEmpty())
                continue;
            const ElementoFormato& e = elementos[k++];
            if (!e.Tamaño || !vuelve_igual(e.Campo) || !vuelve_igual(e.Texto) || !vuelve_igual(e.Alineacion)
                || !vuelve_igual(e.Fuente) || !vuelve_igual(e.Color))
                return std::nullopt;
            SeccionFormato::Fila g;
            g[0] = e.Campo;
            g[1] = e.Texto;
            g[2] = celdas.muestra_numero(f[2]);
            g[3] = celdas.muestra_numero(f[3]);
            g[4] = e.Alineacion;
            g[5] = e.Fuente;
            g[6] = celdas.muestra_tamaño(f[6]);
            g[7] = celdas.muestra_si_no(e.Negrita);
            g[8] = celdas.muestra_si_no(e.Cursiva);
            g[9] = celdas.muestra_si_no(e.Subrayado);
            g[10] = celdas.muestra_numero(f[10]);
            g[11] = celdas.muestra_numero(f[11]);
            g[12] = e.Color.isEmpty() ? colores_formato().first() : e.Color;
            filas.push_back(std::move(g));
        }
        if (k != elementos.size())
            return std::nullopt;
        return filas;
    }

} // namespace

std::vector<ElementoFormato> elementos_seccion(const SeccionFormato& seccion, const QString& ubicacion)
{
    CeldasGuardadas celdas;
    return convierte_seccion(seccion, ubicacion, celdas);
}

std::array<SeccionFormato, kNumSecciones> lee_secciones(db::Database& base, int32_t codigo)
{
    std::array<SeccionFormato, kNumSecciones> r;
    for (int s = 0; s < kNumSecciones; ++s) {
        auto c = base.openCursor(QStringLiteral("SELECT [Campo], [Texto], [Horizontal], [Vertical], [Alineacion], "
                                                "[Fuente], [Tamaño], [Negrita], [Cursiva], [Subrayado], "
                                                "[FinHorizontal], [FinVertical], [Color], [Linea] FROM [%1] "
                                                "WHERE [Codigo] = ? AND [Ubicacion] = ? ORDER BY [Linea]")
                                     .arg(kTablaElementos),
            { codigo, ubicacion_seccion(s) });
        QVector<SeccionFormato::Fila> filas;
        for (; !c->eof(); c->moveNext()) {
            SeccionFormato::Fila f;
            for (int k = 0; k < SeccionFormato::kColumnas; ++k)
                f[size_t(k)] = formatea_valor(c->value(k));
            if (f[12].isEmpty())
                f[12] = colores_formato().first();
            // Stored rows may have gaps (empty rows are not stored) or, from
            // older copies, repeat a number: each item keeps its own row.
            // A number beyond any real section (damage) goes after the others.
            const qint64 linea = db::toLong(c->value(SeccionFormato::kColumnas));
            if (linea - 1 > filas.size() && linea <= kMaxFilasSeccion)
                filas.resize(int(linea - 1));
            filas.push_back(f);
        }
        r[size_t(s)].pon_filas(std::move(filas));
    }
    return r;
}

// --------------------------------------------------------------------- logic

DescripcionFicha LogicaFormatosImpresion::descripcion_formatos()
{
    DescripcionFicha d;
    d.formulario = QStringLiteral("frmFormatosImpresion");
    d.titulo = QStringLiteral("Formatos de Impresión de Documentos");
    d.tabla = kTablaFormatos;
    d.ancho_codigo = 4;
    d.textos = { kTablaFormatos, QStringLiteral("formato "), QStringLiteral("del "), QStringLiteral("un "),
        QStringLiteral("el "), QStringLiteral("mostrado "), QStringLiteral("primer "), QStringLiteral("ultimo "),
        QStringLiteral("nuevo "), QStringLiteral("Codigo") };
    d.pregunta_guardar
        = QStringLiteral("El formato actual ha sufrido modificaciones. ¿Desea guardar los cambios?");
    const auto numero = [](const char* columna, const char* etiqueta, int longitud) {
        return CampoFicha { QString::fromUtf8(columna), QString::fromUtf8(etiqueta), TipoCampo::Numero, longitud, false,
            FiltroTecla::Decimal };
    };
    d.campos = {
        { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 4, true, FiltroTecla::Numerico },
        { QStringLiteral("Descripcion"), QStringLiteral("Descripción:"), TipoCampo::Texto, 40, true },
        numero("Ancho", "Ancho:", 17),
        numero("Alto", "Alto:", 17),
        numero("Alto Cabecera", "Alto Cabecera:", 17),
        numero("Alto Pie", "Alto Pie:", 17),
        { QStringLiteral("Archivo Imagen"), QStringLiteral("Imagen Cab:"), TipoCampo::Texto, 100 },
        numero("Horizontal Imagen", "Horizontal:", 6),
        numero("Vertical Imagen", "Vertical:", 6),
        { QStringLiteral("Longitud Descripcion"), QStringLiteral("Longitud Descripción en Tickets (1-40):"),
            TipoCampo::Numero, 2, false, FiltroTecla::Numerico },
        { QStringLiteral("Archivo Imagen Pie"), QStringLiteral("Imagen Pie:"), TipoCampo::Texto, 100 },
        // The footer image's place takes any key and is written by the hooks:
        // a text the database cannot read as a number leaves the column as
        // it was.
        { QString(), QStringLiteral("Vertical:"), TipoCampo::Numero, 6 },
        { QString(), QStringLiteral("Horizontal:"), TipoCampo::Numero, 6 },
    };
    d.columnas = { { QStringLiteral("Código"), 1100 }, { QStringLiteral("Descripcion"), 3500 },
        { QStringLiteral("Fichero"), 2500 }, { QStringLiteral("Ticket"), 800 } };
    d.carga_en_primero = true;
    d.tab_tras_teclado = true;
    d.derecho_añadir = QStringLiteral("C132");
    d.derecho_cambiar = QStringLiteral("C133");
    d.derecho_eliminar = QStringLiteral("C134");
    d.duplicado = EstiloDuplicado::CajaEntrada;
    d.pregunta_duplicado = QStringLiteral("Introduzca el código del nuevo formato");
    d.propone_codigo_duplicado = true;
    d.ancho_duplicado = 6;
    return d;
}

LogicaFormatosImpresion::LogicaFormatosImpresion(QObject* parent)
    : FichaRegistro(descripcion_formatos(), parent)
{
    establece_textos_ficha();
    m_fichero = ficheros_formato().first();
    comFichero_Click();
}

void LogicaFormatosImpresion::establece_textos_ficha() { m_catalogo = catalogo_campos(); }

// Only the sales-invoice kinds take the delivery-note detail, and only
// receipts a description length; for the other kinds both are off.
void LogicaFormatosImpresion::aplica_reglas_fichero()
{
    m_detalleHabilitado = es_venta_factura(m_fichero);
    if (!m_detalleHabilitado)
        m_detalle = false;
    const bool tickets = m_fichero == u"Tickets de Venta";
    if (!tickets)
        pon_texto(LongitudDescripcion, QString());
    habilita_campo(LongitudDescripcion, tickets && controles_habilitados());
}

void LogicaFormatosImpresion::elige_fichero(const QString& fichero)
{
    if (fichero == m_fichero)
        return;
    m_fichero = fichero;
    marca_cambio();
    comFichero_Click();
}

void LogicaFormatosImpresion::pon_seccion(int seccion)
{
    m_seccionActiva = std::clamp(seccion, 0, kNumSecciones - 1);
    comFichero_Click();
}

void LogicaFormatosImpresion::comFichero_Click()
{
    const bool marcado = modificado() || añadiendo();
    aplica_reglas_fichero();
    m_listaCampos = campos(m_seccionActiva);
    ++m_versionCampos;
    // The list's first entry is chosen, which counts as a pick in the field
    // editor, on a format that is shown or being added.
    if (controles_habilitados() && (hay_registros() || añadiendo()))
        marca_cambio();
    // A mark the rebuild itself made on a format of the stored kind is
    // taken back; with no stored format there is nothing to compare with.
    if (!marcado && modificado() && hay_registros()) {
        try {
            if (formatea_valor(tabla().value(QStringLiteral("Fichero"))) == m_fichero) {
                quita_marcas();
                habilita_campo(Codigo, false);
            }
        } catch (const std::exception&) {
        }
    }
    emit cambiado();
}

bool LogicaFormatosImpresion::pestañas_lineas() const
{
    return !fichero_sin_lineas(añadiendo() ? m_fichero : m_ficheroMostrado);
}

void LogicaFormatosImpresion::reformatea_numero(int caja)
{
    const QString t = texto(caja);
    if (t.isEmpty())
        return;
    QString nuevo;
    try {
        nuevo = formatea_valor(QVariant(texto_a_single(t)));
    } catch (const std::exception&) {
        nuevo = QStringLiteral("0");
    }
    cambia_texto(caja, nuevo);
}

bool LogicaFormatosImpresion::es_fichero_imagen(const QString& ruta)
{
    if (ruta.trimmed().isEmpty())
        return false;
    const QFileInfo f(ruta);
    static const QStringList kExtensiones { QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("png") };
    if (!f.isFile() || !kExtensiones.contains(f.suffix().toLower()))
        return false;
    // The content must be a picture too, whatever the name says.
    return !QImageReader::imageFormat(f.absoluteFilePath()).isEmpty();
}

void LogicaFormatosImpresion::btnAbrir_Click(int caja)
{
    if (caja != ArchivoImagen && caja != ArchivoImagenPie)
        return;
    const std::optional<QString> elegido = pide_fichero_imagen(texto(caja));
    if (!elegido || elegido->isEmpty())
        return;
    cambia_texto(caja, *elegido);
    pide_foco_campo(caja);
    envia_teclas(QStringLiteral("{TAB}"));
}

void LogicaFormatosImpresion::btnEditar_Click(int caja)
{
    if (caja != ArchivoImagen && caja != ArchivoImagenPie)
        return;
    const QString ruta = texto(caja).trimmed();
    if (es_fichero_imagen(ruta))
        abre_con_shell(QFileInfo(ruta).absoluteFilePath());
    vuelve_carpeta_trabajo();
}

std::optional<int32_t> LogicaFormatosImpresion::documento_prueba(bool vista_previa)
{
    if (m_ticket) {
        avisa(vista_previa ? QStringLiteral("No es posible disponer de una vista previa de un formato de impresión "
                                            "diseñado para tickets.")
                           : QStringLiteral("No es posible tener una prueba de impresión de un formato de impresión "
                                            "diseñado para tickets."));
        return std::nullopt;
    }
    const std::optional<int32_t> numero = ultimo_documento_formato(*estado().BaseDatosEmpresa, m_fichero);
    if (!numero)
        avisa(QStringLiteral("Ha de crear algun(a) ") + m_fichero
            + (vista_previa ? QStringLiteral(" para poder hacer una vista previa.")
                            : QStringLiteral(" para poder hacer una prueba de impresión.")));
    return numero;
}

void LogicaFormatosImpresion::muestra_vista_previa_formato()
{
    try {
        const std::optional<int32_t> numero = documento_prueba(true);
        if (!numero)
            return;
        // The stored format is exported, under the name of its stored kind.
        const int32_t codigo = texto_a_long(texto(Codigo));
        auto c = estado().BaseDatosEmpresa->openCursor(
            QStringLiteral("SELECT [Fichero] FROM [%1] WHERE [Codigo] = ?").arg(kTablaFormatos), { codigo });
        QString ruta;
        if (!c->eof()) {
            const QString carpeta
                = estado().CarpetaTrabajo.isEmpty() ? QDir::currentPath() : estado().CarpetaTrabajo;
            ruta = QDir(carpeta).filePath(dime_fichero_html(db::toText(c->value(0)), *numero));
        }
        c.reset();
        // Only a page this preview wrote is opened: an older one of the same
        // name goes first.
        if (!ruta.isEmpty() && QFileInfo::exists(ruta))
            QFile::remove(ruta);
        const bool escrita = !ruta.isEmpty() && exporta_documento_html(codigo, *numero) && QFileInfo::exists(ruta);
        if (!escrita) {
            avisa(QStringLiteral("No se ha podido crear el documento HTML."));
            return;
        }
        abre_con_shell(ruta);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void LogicaFormatosImpresion::imprime_prueba_formato()
{
    try {
        const std::optional<int32_t> numero = documento_prueba(false);
        if (!numero)
            return;
        imprime_documento_formato(texto_a_long(texto(Codigo)), *numero, 0, 0, 0, 0);
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void LogicaFormatosImpresion::marca_tamaño(bool v)
{
    if (v == m_tamaño)
        return;
    m_tamaño = v;
    marca_cambio();
    emit cambiado();
}

void LogicaFormatosImpresion::marca_ticket(bool v)
{
    if (v == m_ticket)
        return;
    m_ticket = v;
    marca_cambio();
    aplica_ticket();
    emit cambiado();
}

// A receipt format has no page: its size boxes are off.
void LogicaFormatosImpresion::aplica_ticket()
{
    for (const int c : { Ancho, Alto, AltoCabecera, AltoPie })
        habilita_campo(c, controles_habilitados() && !m_ticket);
}

void LogicaFormatosImpresion::marca_detalle(bool v)
{
    if (v == m_detalle || (v && !m_detalleHabilitado))
        return;
    m_detalle = v;
    marca_cambio();
    emit cambiado();
}

void LogicaFormatosImpresion::habilita_todo()
{
    habilita_controles(true);
    emit cambiado();
}

void LogicaFormatosImpresion::inhabilita_todo()
{
    habilita_controles(false);
    emit cambiado();
}

void LogicaFormatosImpresion::habilita_extras(bool habilitado)
{
    m_ficheroHabilitado = habilitado;
    if (habilitado)
        habilita_campo(LongitudDescripcion, m_fichero == u"Tickets de Venta");
    aplica_ticket();
}

void LogicaFormatosImpresion::limpia_extras()
{
    m_ticket = false;
    m_fichero = ficheros_formato().first();
    m_ficheroMostrado.clear();
    m_longitudMostrada = QVariant();
    aplica_ticket();
    comFichero_Click();
    for (SeccionFormato& s : m_secciones)
        s.limpia();
}

void LogicaFormatosImpresion::muestra_extras(db::Recordset& rs)
{
    m_fichero = db::toText(rs.value(QStringLiteral("Fichero")));
    m_tamaño = db::toBool(rs.value(QStringLiteral("Pagina Predeterminada")));
    m_ticket = db::toBool(rs.value(QStringLiteral("Ticket")));
    m_detalle = db::toBool(rs.value(QStringLiteral("Detalle")));
    pon_texto(VerticalImagenPie, formatea_valor(rs.value(QStringLiteral("Vertical Imagen Pie"))));
    pon_texto(HorizontalImagenPie, formatea_valor(rs.value(QStringLiteral("Horizontal Imagen Pie"))));
    m_ficheroMostrado = m_fichero;
    m_longitudMostrada = rs.value(QStringLiteral("Longitud Descripcion"));
    aplica_ticket();
    comFichero_Click();
    const QVariant codigo = rs.value(QStringLiteral("Codigo"));
    // Right after a save the sections are what it wrote; else they are read.
    if (m_escritasConfirmadas && m_escritas && db::toLong(m_codigoEscritas) == db::toLong(codigo))
        m_secciones = std::move(*m_escritas);
    else
        m_secciones = lee_secciones(*estado().BaseDatosEmpresa, int32_t(db::toLong(codigo)));
    m_escritas.reset();
    m_escritasConfirmadas = false;
}

QVariant LogicaFormatosImpresion::valor_campo(int i) const
{
    switch (i) {
    case Ancho:
    case Alto:
    case AltoCabecera:
    case AltoPie:
    case HorizontalImagen:
    case VerticalImagen:
        return texto_a_single(texto(i));
    case LongitudDescripcion:
        // With the box off a stored format keeps its length (the document
        // engine cuts the descriptions of its receipt formats to it); a new
        // one gets 16, which the engines also read for 0.
        if (!campo_habilitado(LongitudDescripcion)) {
            if (!añadiendo() && m_longitudMostrada.isValid() && !m_longitudMostrada.isNull())
                return m_longitudMostrada;
            return 16;
        }
        return std::clamp(texto_a_long(texto(i)), int32_t(1), int32_t(40));
    default:
        return FichaRegistro::valor_campo(i);
    }
}

void LogicaFormatosImpresion::escribe_extras(db::Recordset& rs, bool)
{
    rs.setValue(QStringLiteral("Fichero"), m_fichero);
    rs.setValue(QStringLiteral("Pagina Predeterminada"), m_tamaño);
    rs.setValue(QStringLiteral("Ticket"), m_ticket);
    rs.setValue(QStringLiteral("Detalle"), m_detalleHabilitado && m_detalle);
    // A footer image's place that is no number keeps the stored one (0 on a
    // new format).
    for (const auto& [caja, columna] : { std::pair { VerticalImagenPie, "Vertical Imagen Pie" },
             std::pair { HorizontalImagenPie, "Horizontal Imagen Pie" } }) {
        const QString t = texto(caja).trimmed();
        if (!t.isEmpty() && vb::isNumeric(t))
            rs.setValue(QString::fromLatin1(columna), texto_a_double(t));
    }
}

void LogicaFormatosImpresion::guarda_subfilas(db::Database& base, const QVariant& codigo)
{
    m_escritas.reset();
    m_escritasConfirmadas = false;
    // Every item is converted before anything is written: a cell that cannot
    // be stored stops the save with the stored format untouched.
    CeldasGuardadas celdas;
    std::array<std::vector<ElementoFormato>, kNumSecciones> elementos;
    for (int s = 0; s < kNumSecciones; ++s)
        elementos[size_t(s)] = convierte_seccion(m_secciones[size_t(s)], ubicacion_seccion(s), celdas);
    static const QString borra
        = QStringLiteral("DELETE FROM [%1] WHERE [Codigo] = ? AND [Ubicacion] = ?").arg(kTablaElementos);
    static const QString con_tamaño = QStringLiteral(
        "INSERT INTO [%1] ([Codigo], [Ubicacion], [Linea], [Campo], [Texto], [Horizontal], [Vertical], "
        "[Alineacion], [Fuente], [Negrita], [Cursiva], [Subrayado], [FinHorizontal], [FinVertical], [Color], "
        "[Tamaño]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                            .arg(kTablaElementos);
    static const QString sin_tamaño = QStringLiteral(
        "INSERT INTO [%1] ([Codigo], [Ubicacion], [Linea], [Campo], [Texto], [Horizontal], [Vertical], "
        "[Alineacion], [Fuente], [Negrita], [Cursiva], [Subrayado], [FinHorizontal], [FinVertical], [Color]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                            .arg(kTablaElementos);
    // One list of values, filled again for each item.
    db::Params p;
    QVariantList& v = p.positional;
    v.reserve(16);
    for (int s = 0; s < kNumSecciones; ++s) {
        base.execute(borra, { codigo, ubicacion_seccion(s) });
        if (tras_borrar_seccion)
            tras_borrar_seccion(s);
        for (const ElementoFormato& e : elementos[size_t(s)]) {
            v.resize(e.Tamaño ? 16 : 15);
            v[0] = codigo;
            v[1] = e.Ubicacion;
            v[2] = e.Linea;
            v[3] = e.Campo;
            v[4] = e.Texto;
            v[5] = e.Horizontal;
            v[6] = e.Vertical;
            v[7] = e.Alineacion;
            v[8] = e.Fuente;
            v[9] = e.Negrita;
            v[10] = e.Cursiva;
            v[11] = e.Subrayado;
            v[12] = e.FinHorizontal;
            v[13] = e.FinVertical;
            v[14] = e.Color;
            if (e.Tamaño) {
                v[15] = int(*e.Tamaño);
                base.execute(con_tamaño, p);
            } else {
                base.execute(sin_tamaño, p);
            }
        }
    }
    // What the sections show once the save is kept: the rows as they were
    // written, without reading them back.
    std::array<SeccionFormato, kNumSecciones> escritas;
    for (int s = 0; s < kNumSecciones; ++s) {
        auto filas = filas_guardadas(m_secciones[size_t(s)], elementos[size_t(s)], celdas);
        if (!filas)
            return;
        escritas[size_t(s)].pon_filas(std::move(*filas));
    }
    m_escritas = std::move(escritas);
    m_codigoEscritas = codigo;
}

void LogicaFormatosImpresion::tras_guardar() { m_escritasConfirmadas = m_escritas.has_value(); }

void LogicaFormatosImpresion::elimina_subfilas(db::Database& base, const QVariant& codigo)
{
    base.execute(QStringLiteral("DELETE FROM [%1] WHERE [Codigo] = ?").arg(kTablaElementos), { codigo });
}

bool LogicaFormatosImpresion::lee_filas_lista(QVector<FilaLista>& filas)
{
    auto c = estado().BaseDatosEmpresa->openCursor(
        QStringLiteral("SELECT [Codigo], [Descripcion], [Fichero], [Ticket] FROM [%1] ORDER BY [Codigo]")
            .arg(kTablaFormatos));
    for (; !c->eof(); c->moveNext())
        filas.push_back({ formatea_valor(QVariant(qlonglong(db::toLong(c->value(0)))), std::nullopt, 4),
            db::toText(c->value(1)), { db::toText(c->value(2)), formatea_valor(QVariant(db::toBool(c->value(3)))) } });
    return true;
}

void LogicaFormatosImpresion::completa_fila_lista(FilaLista& fila) const
{
    fila.resto = { m_fichero, formatea_valor(QVariant(m_ticket)) };
}

} // namespace vq::impresion
