/*
 * Shows one stored version of a sales document: header, lines, tax breakdown and totals. The
 * constructor only builds the controls; the first show calls carga, which prepares the grids,
 * reads the version, fills the header and lines, and ends with the totals. Text boxes, names and
 * amounts live in bdCampo, etiNombre and etiImportes under fixed numbers, so the number given to a
 * control in the constructor must be the one used when it is filled.
 */
#include "audit/frmhistoricoleyvisor.h"

#include "audit/visorhistorico.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/vbruntime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vq::auditoria {

namespace {

    struct ColumnaVisor {
        const char* titulo;
        // In twips, converted to pixels when the grid is set up.
        int ancho;
        Qt::Alignment alineacion;
    };
    // The order must match the texts textos_linea_visor returns, since cells are filled by index.
    // Columns 2 to 4 are only 2 twips wide: practically invisible, yet they keep their place so
    // that Cantidad stays at 5 and Importe at 8. The last two titles are empty because the names
    // of the taxes are set at run time.
    const ColumnaVisor kColumnasVisor[kColumnasLineasVisor] = { { "Artículo", 1300, Qt::AlignLeft },
        { "Descripción", 3000, Qt::AlignLeft }, { " ", 2, Qt::AlignRight }, { " ", 2, Qt::AlignLeft },
        { " ", 2, Qt::AlignLeft }, { "Cantidad", 800, Qt::AlignRight }, { "Precio", 950, Qt::AlignRight },
        { "Dto.", 600, Qt::AlignRight }, { "Importe", 1000, Qt::AlignRight }, { "", 400, Qt::AlignRight },
        { "", 400, Qt::AlignRight } };

    QString opcion(const char* clave)
    {
        return settings().get(QStringLiteral("Opciones"), QString::fromLatin1(clave));
    }

    // The alignment comes from the list stored in the grid's "alineaciones" property, so
    // configura_rejilla_historico has to run first. A column missing from that list reads as 0 and
    // gets only the vertical centring. The grid takes ownership of the new item and deletes the
    // one it replaces.
    void pon_celda(QTableWidget* rejilla, int fila, int columna, const QString& texto)
    {
        auto* celda = new QTableWidgetItem(texto);
        celda->setTextAlignment(
            (rejilla->property("alineaciones").toList().value(columna).toInt()) | Qt::AlignVCenter);
        rejilla->setItem(fila, columna, celda);
    }

    QString texto_celda(const QTableWidget* rejilla, int fila, int columna)
    {
        const QTableWidgetItem* celda = rejilla->item(fila, columna);
        return celda ? celda->text() : QString();
    }

} // namespace

frmHistoricoLeyVisor::frmHistoricoLeyVisor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistoricoLeyVisor"));
    setWindowTitle(QStringLiteral("Visor Docmento"));
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    auto* cabecera = new QWidget(this);
    auto* rejilla_cabecera = new QGridLayout(cabecera);
    lblDocmento = new QLabel(QStringLiteral("Factura "), cabecera);
    QFont grande = lblDocmento->font();
    grande.setPointSize(24);
    grande.setBold(true);
    lblDocmento->setFont(grande);
    rejilla_cabecera->addWidget(lblDocmento, 0, 0, 1, 3);
    campo(0, QStringLiteral("Número:"), cabecera, 1, 0);
    campo(1, QStringLiteral("Fecha:"), cabecera, 2, 0);
    campo(4, QStringLiteral("Cliente:"), cabecera, 3, 0);
    campo(2, QStringLiteral("Depend:"), cabecera, 4, 0);
    // The names of customer and waiter go beside their codes, in rows 3 and 4, and share the index
    // of the code's box.
    for (int i : { 4, 2 }) {
        etiNombre[i] = new QLabel(cabecera);
        rejilla_cabecera->addWidget(etiNombre[i], i == 4 ? 3 : 4, 2);
    }
    rejilla_cabecera->addWidget(new QLabel(QStringLiteral("Obser:"), cabecera), 5, 0);
    txtObservaciones = new QTextEdit(cabecera);
    txtObservaciones->setReadOnly(true);
    txtObservaciones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rejilla_cabecera->addWidget(txtObservaciones, 5, 1, 1, 2);
    arriba->addWidget(cabecera);

    tabFichero = new QTabWidget(this);
    auto* envio = new QWidget;
    auto* comerciales = new QWidget;
    auto* varios = new QWidget;
    tabFichero->addTab(envio, QStringLiteral("&1. Datos de Envío"));
    tabFichero->addTab(comerciales, QStringLiteral("&2. Datos Comerciales"));
    tabFichero->addTab(varios, QStringLiteral("&3. Varios"));
    // Each page needs its grid layout before the first call to campo, which fetches it from the
    // page.
    new QGridLayout(envio);
    new QGridLayout(comerciales);
    new QGridLayout(varios);
    campo(11, QStringLiteral("Razón Social:"), envio, 0, 0);
    campo(17, QStringLiteral("Tlf:"), envio, 1, 0);
    campo(12, QStringLiteral("Domicilio:"), envio, 2, 0);
    campo(13, QStringLiteral("Cod. Postal:"), envio, 3, 0);
    campo(14, QStringLiteral("Población:"), envio, 4, 0);
    campo(15, QStringLiteral("Provincia:"), envio, 5, 0);
    campo(16, QStringLiteral("Pais:"), envio, 6, 0);
    chkPagado = new QCheckBox(QStringLiteral("¿Pagado?"), envio);
    static_cast<QGridLayout*>(envio->layout())->addWidget(chkPagado, 7, 1);

    auto* lc = static_cast<QGridLayout*>(comerciales->layout());
    campo(6, QStringLiteral("Representante:"), comerciales, 0, 0);
    etiNombre[6] = new QLabel(comerciales);
    lc->addWidget(etiNombre[6], 0, 2);
    campo(7, QStringLiteral("Comisión:"), comerciales, 1, 0);
    lc->addWidget(new QLabel(QStringLiteral("% sobre"), comerciales), 2, 0);
    comAplicar = new QComboBox(comerciales);
    comAplicar->addItems({ QStringLiteral("Total"), QStringLiteral("Base Imponible") });
    // Index -1 leaves the box blank until a version is loaded.
    comAplicar->setCurrentIndex(-1);
    lc->addWidget(comAplicar, 2, 1);
    lc->addWidget(new QLabel(QStringLiteral("Importe:"), comerciales), 3, 0);
    etiImportes[0] = new QLabel(comerciales);
    lc->addWidget(etiImportes[0], 3, 1);
    campo(8, QStringLiteral("Forma de Pago:"), comerciales, 4, 0);
    etiNombre[8] = new QLabel(comerciales);
    lc->addWidget(etiNombre[8], 4, 2);
    chkFacturado = new QCheckBox(QStringLiteral("Facturado"), comerciales);
    lc->addWidget(chkFacturado, 5, 0);
    bdCampo[23] = new QLineEdit(comerciales);
    lc->addWidget(bdCampo[23], 5, 1);

    campo(9, QStringLiteral("F. Caducidad:"), varios, 0, 0);
    campo(10, QStringLiteral("Realizado por:"), varios, 1, 0);
    campo(18, QStringLiteral("Notas:"), varios, 2, 0);
    campo(19, QStringLiteral("Transportista:"), varios, 3, 0);
    auto* lv = static_cast<QGridLayout*>(varios->layout());
    lv->addWidget(new QLabel(QStringLiteral("Portes:"), varios), 4, 0);
    comPortes = new QComboBox(varios);
    comPortes->addItems({ QStringLiteral("Debidos"), QStringLiteral("Pagados") });
    comPortes->setCurrentIndex(-1);
    lv->addWidget(comPortes, 4, 1);
    arriba->addWidget(tabFichero);

    gridArticulos = new QTableWidget(this);
    gridArticulos->setObjectName(QStringLiteral("gridArticulos"));
    gridArticulos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridArticulos->verticalHeader()->hide();
    raiz->addWidget(gridArticulos, 1);

    auto* abajo = new QGridLayout;
    raiz->addLayout(abajo);
    // The unused first entry makes the caption index equal to the index in etiImportes. Captions
    // fall in columns 1, 3, 5 and 7, with each amount in the row below its caption.
    const char* rotulos[] = { nullptr, "Suma Bruto:", "Dtos. Lineales:", "% Dto. P. Pago:", "Suma Neto:" };
    for (int i = 1; i <= 4; ++i) {
        abajo->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), this), 0, 2 * i - 1);
        etiImportes[i] = new QLabel(this);
        abajo->addWidget(etiImportes[i], 1, 2 * i - 1);
    }
    bdCampo[20] = new QLineEdit(this);
    abajo->addWidget(bdCampo[20], 0, 4);
    gridBases = new QTableWidget(this);
    gridBases->setObjectName(QStringLiteral("gridBases"));
    gridBases->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridBases->verticalHeader()->hide();
    abajo->addWidget(gridBases, 2, 0, 3, 4);
    abajo->addWidget(new QLabel(QStringLiteral("Sumas:"), this), 5, 0);
    // Amounts 5, 6 and 7 go to columns 1, 2 and 3, after the "Sumas:" caption in column 0.
    for (int i = 5; i <= 7; ++i) {
        etiImportes[i] = new QLabel(this);
        abajo->addWidget(etiImportes[i], 5, i - 4);
    }
    const std::pair<int, const char*> otros[] = { { 27, "% Retención:" }, { 21, "Gastos:" }, { 22, "Portes:" },
        { 90, "Entrega a Cuenta:" } };
    // Starts at 2 and grows by one per box, so after the four boxes it is 6 and the TOTAL line
    // lands in row 7.
    int fila = 2;
    for (const auto& [indice, rotulo] : otros) {
        abajo->addWidget(new QLabel(QString::fromUtf8(rotulo), this), fila, 5);
        bdCampo[indice] = new QLineEdit(this);
        abajo->addWidget(bdCampo[indice], fila++, 6);
    }
    etiImportes[13] = new QLabel(this);
    abajo->addWidget(etiImportes[13], fila, 5);
    abajo->addWidget(new QLabel(QStringLiteral("TOTAL:"), this), fila + 1, 5);
    etiImportes[8] = new QLabel(this);
    QFont negrita = etiImportes[8]->font();
    negrita.setBold(true);
    etiImportes[8]->setFont(negrita);
    abajo->addWidget(etiImportes[8], fila + 1, 6);

    // This has to follow the creation of the last box: one added to bdCampo after this loop would
    // stay editable.
    for (QLineEdit* c : std::as_const(bdCampo))
        c->setReadOnly(true);
    // Check boxes have no read-only state. Letting the mouse pass through them keeps their normal
    // look, which disabling would grey out.
    for (QCheckBox* c : { chkPagado, chkFacturado })
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QComboBox* c : { comAplicar, comPortes })
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(twipsToPixels(14000), twipsToPixels(9500));
}

// Puts a caption at the given cell and its box in the next column, and registers the box under
// indice for carga to fill. The page must already have a QGridLayout: the cast is unchecked, so
// another kind of layout, or none, would break here.
QLineEdit* frmHistoricoLeyVisor::campo(int indice, const QString& etiqueta, QWidget* pagina, int fila, int columna)
{
    auto* rejilla = static_cast<QGridLayout*>(pagina->layout());
    rejilla->addWidget(new QLabel(etiqueta, pagina), fila, columna);
    auto* caja = new QLineEdit(pagina);
    rejilla->addWidget(caja, fila, columna + 1);
    bdCampo[indice] = caja;
    return caja;
}

void frmHistoricoLeyVisor::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Loading waits for the first show because the caller sets the version's ID after
    // construction. The flag goes up before carga runs, so showing the window again neither
    // reloads it nor repeats a failed load.
    if (!m_cargado) {
        m_cargado = true;
        try {
            carga();
        } catch (const std::exception& e) {
            muestra_error(e);
        }
    }
}

void frmHistoricoLeyVisor::configura_rejilla_historico()
{
    QString impuesto1 = opcion("TextoImpuesto1");
    QString impuesto2 = opcion("TextoImpuesto2");
    // Without a configured name the tax headings fall back to IVA and RE.
    if (impuesto1.isEmpty())
        impuesto1 = QStringLiteral("IVA");
    if (impuesto2.isEmpty())
        impuesto2 = QStringLiteral("RE");

    // clear() drops cells and headings but keeps the row and column counts, so both are set again
    // here.
    gridArticulos->clear();
    gridArticulos->setColumnCount(kColumnasLineasVisor);
    gridArticulos->setRowCount(1);
    QStringList titulos;
    QVariantList alineaciones;
    // Widths are set after the column count because a column has to exist to take one.
    for (int c = 0; c < kColumnasLineasVisor; ++c) {
        const ColumnaVisor& col = kColumnasVisor[c];
        int ancho = col.ancho;
        // Each column's width can be overridden by its own setting: for column 5 a non-empty
        // AnchoCol5DocVentas replaces the default of 800 twips.
        const QString ajuste = settings().get(QStringLiteral("Opciones"), QStringLiteral("AnchoCol%1DocVentas").arg(c));
        if (!ajuste.isEmpty())
            ancho = texto_a_long(ajuste);
        gridArticulos->setColumnWidth(c, twipsToPixels(ancho));
        // Columns 9 and 10 take the names of the two taxes; the others use the fixed title.
        titulos << (c == 9 ? impuesto1 : c == 10 ? impuesto2 : QString::fromUtf8(col.titulo));
        alineaciones << int(col.alineacion);
    }
    gridArticulos->setHorizontalHeaderLabels(titulos);
    // pon_celda reads this list by column index, so it needs one entry per column, in column
    // order.
    gridArticulos->setProperty("alineaciones", alineaciones);

    gridBases->clear();
    gridBases->setColumnCount(5);
    gridBases->setRowCount(1);
    gridBases->setHorizontalHeaderLabels({ QStringLiteral("B. Imponible"), QStringLiteral("%") + impuesto1,
        QStringLiteral("Importe"), QStringLiteral("%") + impuesto2, QStringLiteral("Importe") });
    const int anchos[] = { 1100, 450, 825, 400, 825 };
    QVariantList derecha;
    for (int c = 0; c < 5; ++c) {
        gridBases->setColumnWidth(c, twipsToPixels(anchos[c]));
        derecha << int(Qt::AlignRight);
    }
    // The breakdown grid carries its own list, which lets pon_celda serve both grids.
    gridBases->setProperty("alineaciones", derecha);
    gridBases->verticalHeader()->setDefaultSectionSize(twipsToPixels(210));
}

void frmHistoricoLeyVisor::carga()
{
    // The grids are prepared before reading, so a version that is not found still shows them with
    // their headings, only empty.
    configura_rejilla_historico();
    const std::optional<VersionHistorico> version = lee_version_historico(m_numDocumento);
    if (!version)
        return;
    const QVariantMap& h = version->cabecera;
    // A field absent from the map gives an invalid value, so the tests below deal with both
    // invalid and null.
    auto v = [&](const char* c) { return h.value(QString::fromLatin1(c)); };
    const QVariant moneda = v("Moneda");
    // The currency number stays unset when the version stores none, instead of turning into 0,
    // which toInt would give.
    const std::optional<int> tipo_moneda
        = moneda.isValid() && !moneda.isNull() ? std::optional<int>(moneda.toInt()) : std::nullopt;
    auto texto = [&](int i, const char* c) { bdCampo[i]->setText(formatea_valor(v(c))); };

    lblDocmento->setText(titulo_documento_historico(v("TipoDocumento").toString()));
    bdCampo[0]->setText(numero_documento_visor(v("Numero")));
    // Only the date part is shown; a missing date leaves the box empty.
    bdCampo[1]->setText(v("fecha").isNull() || !v("fecha").isValid() ? QString() : vb::cstr(v("fecha").toDate()));
    texto(4, "ClienteProveedor");
    // A null customer is looked up as code 0, as are a null representative and payment method
    // further down. The waiter differs: a null Dependiente leaves the name blank without a lookup.
    etiNombre[4]->setText(dime_campo_tabla(QStringLiteral("Clientes"), v("ClienteProveedor").isNull() ? QVariant(0) : v("ClienteProveedor"),
        QStringLiteral("Razon Social"), false, true));
    texto(2, "Dependiente");
    etiNombre[2]->setText(v("Dependiente").isNull() ? QString()
                                                    : dime_campo_tabla(QStringLiteral("Camareros"), v("Dependiente"),
                                                        QStringLiteral("Nombre"), false, false));
    txtObservaciones->setPlainText(formatea_valor(v("Observaciones")));
    texto(11, "RazonSocial");
    texto(17, "Telefono");
    texto(12, "Domicilio");
    // Postal code, percentages and amounts each name their own format; the fields filled through
    // texto use the default one.
    bdCampo[13]->setText(formatea_valor(v("CodigoPostal"), tipo_valor::Codigo));
    texto(14, "Poblacion");
    texto(15, "Provincia");
    texto(16, "Pais");
    texto(6, "Representante");
    etiNombre[6]->setText(dime_campo_tabla(QStringLiteral("Representantes"),
        v("Representante").isNull() ? QVariant(0) : v("Representante"), QStringLiteral("Nombre"), false, true));
    bdCampo[7]->setText(formatea_valor(v("comision"), tipo_valor::Descuento));
    // The stored text must match an entry exactly, capitals included. If it does not, findText
    // gives -1 and the box stays blank.
    comAplicar->setCurrentIndex(comAplicar->findText(v("AplicarComision").toString(), Qt::MatchExactly));
    texto(8, "FormaDePago");
    etiNombre[8]->setText(dime_campo_tabla(QStringLiteral("Formas de Pago"),
        v("FormaDePago").isNull() ? QVariant(0) : v("FormaDePago"), QStringLiteral("Nombre"), false, true));
    chkFacturado->setChecked(v("Facturado").toBool());
    texto(23, "Documento");
    texto(9, "FechaCaducidad");
    texto(10, "RealizadoPor");
    texto(18, "Notas");
    texto(19, "Transportista");
    // Only "D" selects Debidos; any other stored value, an empty one included, selects Pagados.
    comPortes->setCurrentIndex(v("TipoPortes").toString() == QLatin1String("D") ? 0 : 1);
    bdCampo[20]->setText(formatea_valor(v("DescuentoPP"), tipo_valor::Descuento));
    bdCampo[27]->setText(formatea_valor(v("Retencion"), tipo_valor::Descuento));
    // Charges, carriage and the payment on account are formatted in the document's own currency,
    // unlike the percentages above.
    bdCampo[21]->setText(formatea_valor(v("Gastos"), tipo_moneda));
    bdCampo[22]->setText(formatea_valor(v("Portes"), tipo_moneda));
    bdCampo[90]->setText(formatea_valor(v("EntregaCuenta"), tipo_moneda));

    // With no lines the totals are not worked out, and their labels stay empty.
    if (version->lineas.isEmpty())
        return;
    for (const QVariantMap& linea : version->lineas) {
        // Line numbers count from 1 and rows from 0. A missing or unreadable number converts to 0
        // and is skipped, since it would point to row -1.
        const int n = linea.value(QStringLiteral("Linea")).toInt();
        if (n < 1)
            continue;
        // A line goes to the row of its stored number: gaps stay empty.
        if (gridArticulos->rowCount() < n)
            gridArticulos->setRowCount(n);
        const QStringList textos = textos_linea_visor(linea, moneda);
        // Column 8, the net amount, is left out here because calcula_totales_historico writes it
        // from the figures it reckons. With eleven columns, the list of texts must reach index 10.
        for (int c = 0; c < kColumnasLineasVisor; ++c)
            if (c != 8)
                pon_celda(gridArticulos, n - 1, c, textos[c]);
    }
    // Runs after the loop, when the rows that receive the net amounts exist.
    calcula_totales_historico(*version);
}

// Writes the results of the free function of the same name into the labels and grids. The call
// inside needs its namespace, because within the class the plain name finds this method instead.
void frmHistoricoLeyVisor::calcula_totales_historico(const VersionHistorico& version)
{
    // The current cell is noted here and set again at the end, so filling the grids leaves the
    // selection where it was. Without a current cell both values are -1.
    const int actual_fila = gridArticulos->currentRow();
    const int actual_columna = gridArticulos->currentColumn();
    // The figures the document was printed with: its own reckoning, by its rule.
    const TotalesVisor t = auditoria::calcula_totales_historico(version, regla_version_historico(version));
    // The net amounts go by row: position 0 belongs to line number 1.
    for (int r = 0; r < t.netos.size(); ++r)
        pon_celda(gridArticulos, r, 8, t.netos[r]);
    etiImportes[1]->setText(t.bruto);
    etiImportes[2]->setText(t.descuentos);
    etiImportes[3]->setText(t.pronto_pago);
    etiImportes[4]->setText(t.neto);
    // The breakdown sets its own number of rows, replacing the single empty one from the setup; an
    // empty breakdown leaves none.
    gridBases->setRowCount(int(t.desglose.size()));
    for (int r = 0; r < t.desglose.size(); ++r) {
        const FilaDesgloseVisor& d = t.desglose[r];
        // The order follows the headings of gridBases: base, first tax rate and amount, second tax
        // rate and amount.
        const QString celdas[] = { d.base, d.tipo_iva, d.cuota_iva, d.tipo_re, d.cuota_re };
        for (int c = 0; c < 5; ++c)
            pon_celda(gridBases, r, c, celdas[c]);
    }
    // These three sums stand below the grid, in the order base, first tax, second tax.
    etiImportes[5]->setText(t.suma_bases);
    etiImportes[6]->setText(t.suma_iva);
    etiImportes[7]->setText(t.suma_re);
    etiImportes[8]->setText(t.total);
    gridArticulos->setCurrentCell(actual_fila, actual_columna);
}

} // namespace vq::auditoria
