/*
 * Turns the clicks and texts of a record form's figures tabs into requests, runs them and keeps
 * the results for the views to read. A filter change goes to m_filtros, which answers with the tab
 * it affects, and limpia empties that tab. A refresh builds a PeticionCifras from the boxes, has
 * the calculation functions fill a result and stores it; their exceptions end here as a message.
 * The row selection adds up rows of the last documents refresh, so that refresh must come first.
 * Views learn of changes through cambiado and read the figures back through the getters.
 */
#include "masterfiles/cifrasficha.h"

#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/utilidades.h"
#include "forms/ficharegistro.h"
#include "forms/formularios.h"
#include "masterfiles/cifrasterceros.h"
#include "platform/currency.h"
#include "platform/windowservices.h"

namespace vq::maestros {

// The form is kept by reference and read at each request and title, so it must outlive this
// object. Mode B is read once here: a later change of the global state does not alter the concepts
// and kinds this object offers.
CifrasFicha::CifrasFicha(FichaCifras tipo, const FichaRegistro& ficha, QObject* parent)
    : QObject(parent)
    , m_tipo(tipo)
    , m_ficha(ficha)
    , m_modoB(estado().ModoB)
{
}

void CifrasFicha::avisa()
{
    // Raised before the signal, so a slot that compares version() already sees the new number.
    ++m_version;
    emit cambiado();
}

void CifrasFicha::limpia(PestañaCifras p)
{
    switch (p) {
    case PestañaCifras::Estadisticas:
        m_estadisticas.clear();
        break;
    case PestañaCifras::Acumulados:
        m_acumulados = {};
        break;
    case PestañaCifras::Documentos:
        m_documentos = {};
        m_sumaSeleccion.clear();
        m_sumaSeleccionOtra.clear();
        break;
    case PestañaCifras::Ninguna:
        return;
    }
    avisa();
}

void CifrasFicha::limpia_todo()
{
    // Nothing shown, nothing to announce. The documents are judged by cargado and not by their
    // rows, because a refresh that found none still shows a total.
    if (m_estadisticas.isEmpty() && m_acumulados.filas.isEmpty() && !m_documentos.cargado)
        return;
    m_estadisticas.clear();
    m_acumulados = {};
    m_documentos = {};
    m_sumaSeleccion.clear();
    m_sumaSeleccionOtra.clear();
    avisa();
}

void CifrasFicha::chkFecha_Click(int indice, bool marcado) { limpia(m_filtros.marca_fecha(indice, marcado)); }

void CifrasFicha::chkIncluir_Click(int indice, bool marcado) { limpia(m_filtros.marca_incluir(indice, marcado)); }

void CifrasFicha::texFecha_Change(int indice, const QString& texto)
{
    // A box that reports the text it already holds must not throw away the figures. The range test
    // comes first because it guards the array access; an index outside 0 to 3 goes on to
    // cambia_fecha.
    if (indice >= 0 && indice <= 3 && m_filtros.texFecha[size_t(indice)] == texto)
        return;
    limpia(m_filtros.cambia_fecha(indice, texto));
}

void CifrasFicha::comTipDocumentos_Click(int indice)
{
    m_tipoDocumentos = indice;
    limpia(PestañaCifras::Documentos);
}

// The arguments are positions in the filter arrays: the filter tick, the first of two neighbouring
// dates and the other-companies tick. So (1, 2, 0) reads tick 1, dates 2 and 3 and include box 0.
// Nothing is range-checked; the callers pass constants.
PeticionCifras CifrasFicha::peticion(int casilla, int primera, int incluir) const
{
    PeticionCifras p;
    p.ficha = m_tipo;
    p.codigo = m_ficha.texto(0);
    p.con_fechas = m_filtros.chkFecha[size_t(casilla)];
    p.desde = m_filtros.texFecha[size_t(primera)];
    p.hasta = m_filtros.texFecha[size_t(primera + 1)];
    p.otras_empresas = m_filtros.chkIncluir[size_t(incluir)];
    p.modo_b = m_modoB;
    return p;
}

void CifrasFicha::calcula_estadisticas()
{
    const PeticionCifras p = peticion(1, 2, 0);
    // The labels are set and announced before the dates are checked, so a rejected date or a
    // failed query leaves the concepts on screen with blank values.
    m_estadisticas = conceptos_estadisticas(m_tipo, m_modoB);
    avisa();
    // A date box that is no date: the form's own message, before any query.
    if (!fechas_validas(p.con_fechas, p.desde, p.hasta)) {
        if (m_tipo == FichaCifras::Articulo)
            msgBox(QStringLiteral("Falta algún campo o bien los campos insertados no son correctos. Por favor revíselos."),
                MsgIcon::None, MsgButtons::Ok);
        else if (es_ficha_tercero(m_tipo))
            msgBox(QStringLiteral("Debe seleccionar correctamente las fechas."), MsgIcon::None, MsgButtons::Ok);
        else if (m_tipo == FichaCifras::Familia)
            msgBox(QStringLiteral("Error, tiene que introducir los datos en los campos de fecha."), MsgIcon::None,
                MsgButtons::Ok);
        else
            msgBox(QStringLiteral("Error, ha de introducir los valores de las fechas."), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    services().setBusy(true);
    try {
        m_estadisticas = calcula_estadisticas_cifras(p);
        services().setBusy(false);
    } catch (const std::exception& e) {
        // No half-filled list: the concepts stay without values.
        services().setBusy(false);
        muestra_error(e);
    }
    avisa();
}

void CifrasFicha::calcula_acumulados(const QDate& hoy)
{
    m_acumulados = {};
    services().setBusy(true);
    try {
        // Takes the statistics dates with include box 1. The dates are not checked first: rooms,
        // waiters, articles and families get their months whatever the filter says.
        m_acumulados = calcula_acumulados_cifras(peticion(1, 2, 1), hoy);
        services().setBusy(false);
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
    avisa();
}

void CifrasFicha::actualiza_documentos()
{
    // Each rejected date below returns before m_documentos is touched, so the list already shown
    // stays as it was.
    const PeticionCifras p = peticion(0, 0, 2);
    const FiltrosCifras& f = m_filtros;
    if (m_tipo == FichaCifras::Camarero) {
        // The waiter's dates are needed even without the filter.
        if (f.texFecha[0].isEmpty() || f.texFecha[1].isEmpty() || !fechas_validas(p.con_fechas, p.desde, p.hasta)) {
            msgBox(QStringLiteral("Error, ha de introducir los valores de las fechas."), MsgIcon::None, MsgButtons::Ok);
            return;
        }
    } else if (es_ficha_tercero(m_tipo)) {
        // Suppliers need both dates even without the filter; a box that is
        // no date is caught here too, before any query.
        const bool vacias = f.texFecha[0].trimmed().isEmpty() || f.texFecha[1].trimmed().isEmpty();
        if (((p.con_fechas || m_tipo == FichaCifras::Proveedor) && vacias) || !fechas_validas(p.con_fechas, p.desde, p.hasta)) {
            msgBox(QStringLiteral("Error, ha de introducir los valores de las fechas."), MsgIcon::None, MsgButtons::Ok);
            return;
        }
    } else if (p.con_fechas && (f.texFecha[0].isEmpty() || f.texFecha[1].isEmpty())) {
        msgBox(QStringLiteral("Falta algún dato en las fechas."), MsgIcon::None, MsgButtons::Ok);
        return;
    } else if (!fechas_validas(p.con_fechas, p.desde, p.hasta)) {
        msgBox(QStringLiteral("Faltan datos en los campos de fecha."), MsgIcon::None, MsgButtons::Ok);
        return;
    }
    QStringList tipos = tipos_documentos();
    const bool todos = m_tipoDocumentos <= 0 || m_tipoDocumentos >= tipos.size();
    if (todos)
        tipos.removeFirst();
    else
        tipos = QStringList { tipos.value(m_tipoDocumentos) };
    m_documentos = {};
    m_documentos.con_empresa = p.otras_empresas;
    m_documentos.con_entrega = m_tipo == FichaCifras::Cliente;
    m_sumaSeleccion.clear();
    m_sumaSeleccionOtra.clear();
    services().setBusy(true);
    try {
        m_documentos = carga_documentos_cifras(p, tipos, todos);
        services().setBusy(false);
    } catch (const std::exception& e) {
        services().setBusy(false);
        m_documentos = {};
        m_documentos.con_empresa = p.otras_empresas;
        m_documentos.con_entrega = m_tipo == FichaCifras::Cliente;
        muestra_error(e);
    }
    // Set after a failure too: suma() then gives the total of the empty list instead of no text,
    // and limpia_todo knows there is something to empty.
    m_documentos.cargado = true;
    // The first row is shown selected with its own amount: the balance's
    // sign of its kind applies only when rows are clicked.
    if (!m_documentos.filas.isEmpty()) {
        const FilaDocumentoCifras& primera = m_documentos.filas.first();
        if (es_ficha_tercero(m_tipo)) {
            m_sumaSeleccion = texto_suma(primera.exacto);
            m_sumaSeleccionOtra = texto_suma_otra_moneda(primera.exacto);
        } else {
            pon_seleccion(primera.valor, true);
        }
    }
    avisa();
}

// valor is an amount for a waiter and a quantity otherwise, which decides the format and whether
// the other currency is shown. Customers and suppliers do not come through here; their sums stay
// in Currency. The caller must emit the signal.
void CifrasFicha::pon_seleccion(double valor, bool hay)
{
    if (!hay) {
        m_sumaSeleccion.clear();
        m_sumaSeleccionOtra.clear();
    } else if (m_tipo == FichaCifras::Camarero) {
        const Currency c = Currency::fromDouble(valor);
        m_sumaSeleccion = texto_suma(c);
        m_sumaSeleccionOtra = texto_suma_otra_moneda(c);
    } else {
        m_sumaSeleccion = formatea_valor(QVariant(valor), tipo_valor::Cantidades);
        m_sumaSeleccionOtra.clear();
    }
}

void CifrasFicha::selecciona_documentos(const QList<int>& filas)
{
    const bool todos = m_tipoDocumentos <= 0;
    if (es_ficha_tercero(m_tipo)) {
        // Exact: each row's amount with its sign in the balance (orders,
        // quotes and delivery notes 0); a ticket's Entrega is not taken off.
        Currency suma;
        for (const int f : filas)
            if (f >= 0 && f < m_documentos.filas.size()) {
                const FilaDocumentoCifras& d = m_documentos.filas[f];
                // The sign counts only with all kinds listed together: rows of 100 with sign 1 and
                // 30 with sign -1 give 70. With one kind chosen the amounts are added as they are.
                suma += todos ? d.exacto * d.signo : d.exacto;
            }
        // No rows at all clears the sum, while a selection holding only "[Ninguno]" shows a sum of
        // zero.
        if (filas.isEmpty()) {
            m_sumaSeleccion.clear();
            m_sumaSeleccionOtra.clear();
        } else {
            m_sumaSeleccion = texto_suma(suma);
            m_sumaSeleccionOtra = texto_suma_otra_moneda(suma);
        }
        // Only the selection changed, so the signal goes out without raising the version that
        // tracks the figures.
        emit cambiado();
        return;
    }
    double suma = 0;
    bool alguna = false;
    for (const int f : filas) {
        alguna = true;
        if (f < 0 || f >= m_documentos.filas.size())
            continue; // the "[Ninguno]" row counts 0
        const FilaDocumentoCifras& d = m_documentos.filas[f];
        // Purchases have sign 1 and sales -1 for an article, so picking 10 bought and 4 sold gives
        // 6; for a waiter, tickets are 1 and payments -1.
        suma += todos ? d.signo * d.valor : d.valor;
    }
    pon_seleccion(suma, alguna);
    emit cambiado();
}

QString CifrasFicha::suma() const
{
    if (!m_documentos.cargado)
        return {};
    if (es_ficha_tercero(m_tipo))
        return texto_suma(m_documentos.total);
    if (m_tipo == FichaCifras::Camarero)
        return texto_suma(Currency::fromDouble(m_documentos.suma));
    return formatea_valor(QVariant(m_documentos.suma), tipo_valor::Cantidades);
}

QString CifrasFicha::suma_otra() const
{
    if (!m_documentos.cargado)
        return {};
    if (es_ficha_tercero(m_tipo))
        return texto_suma_otra_moneda(m_documentos.total);
    if (m_tipo != FichaCifras::Camarero)
        return {};
    return texto_suma_otra_moneda(Currency::fromDouble(m_documentos.suma));
}

QString CifrasFicha::rotulo_suma() const
{
    // An article's list adds units, hence wording of its own; the other forms share the pair from
    // rotulos_sumas, 0 for the whole list and 1 for the selection.
    if (m_tipo == FichaCifras::Articulo)
        return m_tipoDocumentos <= 0 ? QStringLiteral("Cantidad:") : QStringLiteral("Suma:");
    return rotulos_sumas(m_tipoDocumentos <= 0)[0];
}

QString CifrasFicha::rotulo_suma_seleccion() const
{
    if (m_tipo == FichaCifras::Articulo)
        return m_tipoDocumentos <= 0 ? QStringLiteral("Cantidad Seleccionada:") : QStringLiteral("Suma Seleccionados:");
    return rotulos_sumas(m_tipoDocumentos <= 0)[1];
}

void CifrasFicha::abre_documento(int fila)
{
    if (fila < 0 || fila >= m_documentos.filas.size()) {
        abre_ficha_registro(QString(), QString(), QString());
        return;
    }
    const FilaDocumentoCifras& d = m_documentos.filas[fila];
    // The editors open documents of the open company file only: a row of
    // another file would show that file's number in this one.
    if (d.fichero.compare(estado().FicheroEmpresa, Qt::CaseInsensitive) != 0) {
        msgBox(QStringLiteral("El documento pertenece a otra empresa (") + d.fichero
                + QStringLiteral("). Abra esa empresa para verlo."),
            MsgIcon::Information, MsgButtons::Ok, m_ficha.descripcion().titulo);
        return;
    }
    // The editor is chosen by the kind of the row itself, not by the kind selected in the filter,
    // since the full list mixes kinds.
    abre_ficha_registro(dime_formulario_documento(d.documento), d.numero, d.documento);
}

QString CifrasFicha::titulo_estadisticas() const { return m_ficha.titulo_registro(QStringLiteral("Estadísticas")); }

QString CifrasFicha::subtitulo_estadisticas() const
{
    if (!m_filtros.chkFecha[1])
        return {};
    return FichaRegistro::subtitulo_fechas(m_filtros.texFecha[2], m_filtros.texFecha[3]);
}

QString CifrasFicha::titulo_acumulados() const { return m_ficha.titulo_registro(QStringLiteral("Acumulados")); }

QString CifrasFicha::titulo_documentos() const
{
    if (m_tipo == FichaCifras::Articulo)
        return QStringLiteral("Documentos del Artículo: ") + m_ficha.texto(0) + QStringLiteral(" - ") + m_ficha.texto(1);
    if (es_ficha_tercero(m_tipo))
        return (m_tipo == FichaCifras::Cliente ? QStringLiteral("Documentos del Cliente: ") : QStringLiteral("Documentos del Proveedor: "))
            + m_ficha.texto(0) + QStringLiteral(" - ") + m_ficha.texto(1);
    return m_ficha.titulo_registro(QStringLiteral("Documentos"));
}

} // namespace vq::maestros
