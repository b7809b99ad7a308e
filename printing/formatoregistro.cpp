#include "printing/formatoregistro.h"

#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/values.h"
#include "platform/error.h"
#include "platform/vbruntime.h"

#include <algorithm>

namespace vq::impresion {

namespace {

    const QString kTablaFormatos = QStringLiteral("Formatos Impresion Documentos");
    const QString kTablaElementos = QStringLiteral("Campos Impresion Documentos");

    // A yes/no cell is yes only when it reads exactly as a stored yes shows.
    bool celda_si(const QString& texto) { return texto == formatea_valor(QVariant(true)); }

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

    bool es_venta_factura(const QString& fichero)
    {
        return fichero == u"Facturas de Venta" || fichero == u"Facturas Rectificativas de Venta";
    }

} // namespace

// ------------------------------------------------------------------ sections

void SeccionFormato::pon_celda(int fila, int columna, const QString& texto)
{
    QString& c = m_filas[fila][size_t(columna)];
    if (c == texto)
        return;
    c = texto;
    ++m_version;
}

void SeccionFormato::pon_filas(QVector<Fila> filas)
{
    m_filas = std::move(filas);
    if (m_filas.isEmpty())
        m_filas.resize(1);
    ++m_version;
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
    ++m_version;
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
    ++m_version;
    fila = std::min(r, filas() - 1);
    columna = 0;
}

std::vector<ElementoFormato> elementos_seccion(const SeccionFormato& seccion, const QString& ubicacion)
{
    std::vector<ElementoFormato> r;
    for (int i = 0; i < seccion.filas(); ++i) {
        const SeccionFormato::Fila& f = seccion.fila(i);
        if (f[0].isEmpty())
            continue;
        ElementoFormato e;
        e.Ubicacion = ubicacion;
        e.Linea = int32_t(r.size() + 1);
        e.Campo = f[0].left(25);
        e.Texto = f[1].left(255);
        e.Horizontal = texto_a_single(f[2]);
        e.Vertical = texto_a_single(f[3]);
        e.Alineacion = f[4].left(10);
        e.Fuente = f[5].left(25);
        e.Tamaño = tamaño_celda(f[6]);
        e.Negrita = celda_si(f[7]);
        e.Cursiva = celda_si(f[8]);
        e.Subrayado = celda_si(f[9]);
        e.FinHorizontal = texto_a_single(f[10]);
        e.FinVertical = texto_a_single(f[11]);
        e.Color = f[12];
        r.push_back(std::move(e));
    }
    return r;
}

std::array<SeccionFormato, kNumSecciones> lee_secciones(db::Database& base, int32_t codigo)
{
    std::array<SeccionFormato, kNumSecciones> r;
    for (int s = 0; s < kNumSecciones; ++s) {
        auto c = base.openCursor(QStringLiteral("SELECT [Campo], [Texto], [Horizontal], [Vertical], [Alineacion], "
                                                "[Fuente], [Tamaño], [Negrita], [Cursiva], [Subrayado], "
                                                "[FinHorizontal], [FinVertical], [Color] FROM [%1] "
                                                "WHERE [Codigo] = ? AND [Ubicacion] = ? ORDER BY [Linea]")
                                     .arg(kTablaElementos),
            { codigo, ubicacion_seccion(s) });
        QVector<SeccionFormato::Fila> filas;
        for (; !c->eof(); c->moveNext()) {
            SeccionFormato::Fila f;
            for (int k = 0; k < SeccionFormato::kColumnas; ++k)
                f[size_t(k)] = formatea_valor(c->value(k));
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
    const auto numero = [](const char* columna, const char* etiqueta) {
        return CampoFicha { QString::fromUtf8(columna), QString::fromUtf8(etiqueta), TipoCampo::Numero, 0, false,
            FiltroTecla::Decimal };
    };
    d.campos = {
        { QStringLiteral("Codigo"), QStringLiteral("Código:"), TipoCampo::Codigo, 4, true, FiltroTecla::Numerico },
        { QStringLiteral("Descripcion"), QStringLiteral("Descripción:"), TipoCampo::Texto, 40, true },
        numero("Ancho", "Ancho:"),
        numero("Alto", "Alto:"),
        numero("Alto Cabecera", "Alto Cabecera:"),
        numero("Alto Pie", "Alto Pie:"),
        { QStringLiteral("Archivo Imagen"), QStringLiteral("Imagen Cab:"), TipoCampo::Texto, 100 },
        numero("Horizontal Imagen", "Horizontal Imagen:"),
        numero("Vertical Imagen", "Vertical Imagen:"),
        { QStringLiteral("Longitud Descripcion"), QStringLiteral("Longitud Descripción en Tickets (1-40):"),
            TipoCampo::Numero, 2, false, FiltroTecla::Numerico },
        { QStringLiteral("Archivo Imagen Pie"), QStringLiteral("Imagen Pie:"), TipoCampo::Texto, 100 },
        // The footer image's place is written by the hooks: a text the
        // database cannot read as a number leaves the column as it was.
        { QString(), QStringLiteral("Vertical Imagen Pie:"), TipoCampo::Numero, 0, false, FiltroTecla::Decimal },
        { QString(), QStringLiteral("Horizontal Imagen Pie:"), TipoCampo::Numero, 0, false, FiltroTecla::Decimal },
    };
    d.columnas = { { QStringLiteral("Código"), 800 }, { QStringLiteral("Descripción"), 3200 },
        { QStringLiteral("Fichero"), 2800 }, { QStringLiteral("Ticket"), 700 } };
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
    aplica_reglas_fichero();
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
    aplica_reglas_fichero();
    marca_cambio();
    emit cambiado();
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
    emit cambiado();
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
}

void LogicaFormatosImpresion::limpia_extras()
{
    m_ticket = false;
    m_fichero = ficheros_formato().first();
    aplica_reglas_fichero();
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
    aplica_reglas_fichero();
    m_secciones = lee_secciones(*estado().BaseDatosEmpresa, int32_t(db::toLong(rs.value(QStringLiteral("Codigo")))));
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
        // The engines read a description of 0 characters as 16.
        if (!campo_habilitado(LongitudDescripcion))
            return 16;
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
    // Every item is converted before anything is written: a cell that cannot
    // be stored stops the save with the stored format untouched.
    std::array<std::vector<ElementoFormato>, kNumSecciones> elementos;
    for (int s = 0; s < kNumSecciones; ++s)
        elementos[size_t(s)] = elementos_seccion(m_secciones[size_t(s)], ubicacion_seccion(s));
    const QString con_tamaño = QStringLiteral(
        "INSERT INTO [%1] ([Codigo], [Ubicacion], [Linea], [Campo], [Texto], [Horizontal], [Vertical], "
        "[Alineacion], [Fuente], [Negrita], [Cursiva], [Subrayado], [FinHorizontal], [FinVertical], [Color], "
        "[Tamaño]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(kTablaElementos);
    const QString sin_tamaño = QStringLiteral(
        "INSERT INTO [%1] ([Codigo], [Ubicacion], [Linea], [Campo], [Texto], [Horizontal], [Vertical], "
        "[Alineacion], [Fuente], [Negrita], [Cursiva], [Subrayado], [FinHorizontal], [FinVertical], [Color]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                     .arg(kTablaElementos);
    for (int s = 0; s < kNumSecciones; ++s) {
        base.execute(QStringLiteral("DELETE FROM [%1] WHERE [Codigo] = ? AND [Ubicacion] = ?").arg(kTablaElementos),
            { codigo, ubicacion_seccion(s) });
        if (tras_borrar_seccion)
            tras_borrar_seccion(s);
        for (const ElementoFormato& e : elementos[size_t(s)]) {
            db::Params p { codigo, e.Ubicacion, e.Linea, e.Campo, e.Texto, e.Horizontal, e.Vertical, e.Alineacion,
                e.Fuente, e.Negrita, e.Cursiva, e.Subrayado, e.FinHorizontal, e.FinVertical, e.Color };
            if (e.Tamaño) {
                p.positional.push_back(int(*e.Tamaño));
                base.execute(con_tamaño, p);
            } else {
                base.execute(sin_tamaño, p);
            }
        }
    }
}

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
