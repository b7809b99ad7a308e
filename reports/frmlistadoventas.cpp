/*
 * Lists the sales of a period by family and by article, in two windows that share the date boxes,
 * grid and criteria layout of ListadoFechas. Both follow one path: the constructor places the
 * controls and calls inicio_formulario, which sets the current month and runs Cargar_Consulta, and
 * the update button runs that query again. The rows come from the company database held in
 * estado() and are turned into texts for the grid.
 */
#include "reports/frmlistadoventas.h"

#include "controls/briskobutton.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/db/database.h"
#include "reports/ventasperiodo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vq::informes {

namespace {

    QLineEdit* caja_total_listado(QWidget* padre)
    {
        auto* t = new QLineEdit(padre);
        t->setObjectName(QStringLiteral("txtTotal"));
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
        return t;
    }

    // The company database has to be open already, as nothing here opens it. Both queries call
    // this inside their try, where the failure can be shown as a message.
    db::Database& base_listado_ventas()
    {
        if (!estado().BaseDatosEmpresa)
            throw VqError(3024, QStringLiteral("No hay ninguna empresa abierta"));
        return *estado().BaseDatosEmpresa;
    }

} // namespace

listadoFamilias::listadoFamilias(QWidget* parent)
    : ListadoFechas(QStringLiteral("Seleccion de Ventas por Familias"), QStringLiteral("Seleccion de Ventas por Familias"),
        parent)
{
    setObjectName(QStringLiteral("listadoFamilias"));
    // The window deletes itself on closing, so it has to be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    txtTotal = caja_total_listado(this);
    criterios()->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 2);
    criterios()->addWidget(txtTotal, 0, 3);
    criterios()->addWidget(cmdActualizar, 1, 2, 1, 2);
    criterios()->setColumnStretch(4, 1);
    connect(cmdActualizar, &BriskoButton::Click, this, &listadoFamilias::Cargar_Consulta);
    // Comes last because it runs the first query, which already needs txtTotal.
    inicio_formulario();
}

void listadoFamilias::inicio_formulario()
{
    // While m_listo is false, a call to Cargar_Consulta returns at once, so the query waits until
    // both dates are set and the old total is cleared.
    m_listo = false;
    pon_mes_actual();
    txtTotal->clear();
    m_listo = true;
    Cargar_Consulta();
}

void listadoFamilias::Cargar_Consulta()
{
    if (!m_listo)
        return;
    // One width per title in the heading text below; the two have to change together, along with
    // the texts of each row.
    static const int anchos[] = { 8500, 2880 };
    try {
        const QDate desde = txtFechaInicio->date();
        const QDate hasta = txtFechaFin->date();
        const VentasFamilias v = ventas_por_familia(base_listado_ventas(), desde, hasta);
        QList<QStringList> filas;
        for (const VentaFamilia& f : v.filas)
            filas << QStringList { f.nombre, formatea_valor(QVariant::fromValue(f.importe), estado().DecimalesEuros) };
        llena_rejilla(QStringLiteral("<Familia|>Importe"), anchos, filas);
        // Set after the query and the grid have succeeded, so a failed query does not change the
        // period.
        fija_periodo(desde, hasta);
        if (v.hay_familias)
            txtTotal->setText(formatea_valor(QVariant::fromValue(v.total), estado().MonedaPrincipal));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

listadoArticulos::listadoArticulos(QWidget* parent)
    : ListadoFechas(QStringLiteral("Seleccion de Ventas por Articulos"), QStringLiteral("Seleccion de Ventas por Articulos"),
        parent)
{
    setObjectName(QStringLiteral("listadoArticulos"));
    setAttribute(Qt::WA_DeleteOnClose);
    chkOcultar = new QCheckBox(QStringLiteral("Ocultar Productos Coste 0"), this);
    chkOcultar->setObjectName(QStringLiteral("chkOcultar"));
    txtTotal = caja_total_listado(this);
    criterios()->addWidget(chkOcultar, 0, 2);
    criterios()->addWidget(cmdActualizar, 1, 2);
    criterios()->addWidget(new QLabel(QStringLiteral("Total"), this), 0, 3);
    criterios()->addWidget(txtTotal, 0, 4);
    criterios()->setColumnStretch(5, 1);
    connect(cmdActualizar, &BriskoButton::Click, this, &listadoArticulos::Cargar_Consulta);
    // chkOcultar must exist by now, since the query run from here reads it.
    inicio_formulario();
}

void listadoArticulos::inicio_formulario()
{
    m_listo = false;
    pon_mes_actual();
    txtTotal->clear();
    m_listo = true;
    Cargar_Consulta();
}

void listadoArticulos::Cargar_Consulta()
{
    if (!m_listo)
        return;
    // Seven widths for seven titles; textos_venta_articulo has to give its texts in that same
    // order.
    static const int anchos[] = { 1500, 2500, 1500, 1500, 1500, 1500, 1500 };
    try {
        const QDate desde = txtFechaInicio->date();
        const QDate hasta = txtFechaFin->date();
        // The box is read at each run, and its click is not connected here, so ticking it takes
        // effect with the next update.
        const VentasArticulos v = ventas_por_articulo(base_listado_ventas(), desde, hasta, chkOcultar->isChecked());
        QList<QStringList> filas;
        filas.reserve(v.filas.size());
        for (const VentaArticulo& f : v.filas)
            filas << textos_venta_articulo(f);
        llena_rejilla(QStringLiteral(">Referencia|<Descripcion|pbase|Total PVP1|Cantidad|total|diferencia"), anchos, filas);
        fija_periodo(desde, hasta);
        if (!v.filas.isEmpty())
            txtTotal->setText(formatea_valor(QVariant::fromValue(v.total), estado().MonedaPrincipal));
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

} // namespace vq::informes
