/*
 * Builds the window that edits one article: the boxes of the base form are laid out on tabs, with
 * combos, check boxes, three grids, web texts and a list of articles around them. A widget signal
 * calls the LogicaArticulos object, which holds the record, and refresca_extras copies that state
 * back into the widgets. Grid edits go through celda_editada into the logic's line vectors, and
 * refresca_rejillas redraws the grids from them; m_rellenandoRejillas keeps a redraw from being
 * taken for an edit. The constructor has to create the widgets before it calls construye_y_carga,
 * because the refresh methods use them without null checks. eventFilter handles the keys and focus
 * moves that cross tabs.
 */
#include "masterfiles/frmarticulos.h"
#include "masterfiles/botonpreview.h"
#include "masterfiles/subtablasarticulo.h"
#include "platform/vbruntime.h"

#include <QTableWidget>

#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "forms/editorcelda.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/ventanas.h"
#include "masterfiles/articulos.h"
#include "platform/ui/olecolor.h"
#include "platform/windowservices.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::maestros {

namespace {
    // The keyboard's codes of the sub-table grids and of their editors:
    // families, components, notes.
    constexpr int kCodigosRejillas[3] = { 300, 400, 200 };
    // Indexed like m_editores and m_cajasEditores: 0 families, 1 components, 2 notes.
    // prepara_editores_rejillas registers a keyboard target under each code and eventFilter
    // announces the same code on focus, so a change of order here must be made in the grid arrays
    // of both.
    constexpr int kCodigosEditores[3] = { 500, 600, 700 };

    // A component quantity, with four decimals.
    QString forma_cantidad_composicion(double v) { return vb::format(v, QStringLiteral("###,###,###,##0.0000")); }

    // A stored colour: RGB in the low bytes, or a system colour with the top
    // bit set (15, the face of ordinary buttons).
    QColor color_boton_articulo(uint32_t valor) { return colorFromOle(valor); }

    // QColor::name() gives the "#rrggbb" form without the alpha part, which is what the style
    // sheet of the two colour samples takes.
    QString fondo_css_articulo(uint32_t valor) { return QStringLiteral("background-color: %1;").arg(color_boton_articulo(valor).name()); }

    // Each row pairs a column of the record with the text of its check box. The column is the key
    // that the logic and the refresh use, so it must keep its exact spelling and case, while the
    // text may change freely. The ampersand in the text of "Compuesto" makes the letter after it
    // the Alt shortcut.
    const char* const kMarcasVentana[][2] = { { "No Actualizar Stock", "No actualizar stock" },
        { "No Avisar Stock", "No avisar stock bajo mínimo" }, { "Articulo Bascula", "Artículo de Báscula" },
        { "No Segunda Impresora", "No imprimir en segunda impresora" },
        { "Descripcion Centrada", "Descripcion TPV centrada" }, { "noImpFinal", "No imprimir en Ticket Final" },
        { "Negrita", "N" }, { "Cursiva", "C" }, { "Subrayado", "S" }, { "Compuesto", "Artículo Comp&uesto" },
        { "subidaweb", "Permitir Enlazar en Web" } };

    QString nombre_marca(const QString& columna)
    {
        // Maps the column of a mark to the object name of its check box. The map is static, so it
        // is built on the first call and shared by the later ones.
        static const QMap<QString, QString> n { { QStringLiteral("No Actualizar Stock"), QStringLiteral("chkNoActualizar") },
            { QStringLiteral("No Avisar Stock"), QStringLiteral("chkNoAvisar") },
            { QStringLiteral("Articulo Bascula"), QStringLiteral("chkArticuloBascula") },
            { QStringLiteral("No Segunda Impresora"), QStringLiteral("chkNoSegundaImpresora") },
            { QStringLiteral("Descripcion Centrada"), QStringLiteral("chkDescripcionCentrada") },
            { QStringLiteral("noImpFinal"), QStringLiteral("chknoImpFinal") },
            { QStringLiteral("Negrita"), QStringLiteral("chkNegrita") },
            { QStringLiteral("Cursiva"), QStringLiteral("chkCursiva") },
            { QStringLiteral("Subrayado"), QStringLiteral("chkSubrayado") },
            { QStringLiteral("Compuesto"), QStringLiteral("chkCompuesto") },
            { QStringLiteral("subidaweb"), QStringLiteral("ChkSubidaWeb") } };
        // The eleven columns of kMarcasVentana are all in the map. A column added there without an
        // entry here gets a name such as "chk_Nuevo", the same pattern the allergen boxes use.
        return n.value(columna, QStringLiteral("chk_") + columna);
    }
} // namespace

// The base form receives the LogicaArticulos built here, and articulos() relies on exactly that
// type. The body then runs in a fixed order: header, tab pages, grids with their editors, web
// page, list page, figure tabs, and loading last.
frmArticulos::frmArticulos(QWidget* parent)
    : frmFichaCifrasMaestra(FichaCifras::Articulo, new LogicaArticulos, parent)
{
    LogicaArticulos& l = articulos();
    QGridLayout* g = general();
    QWidget* panel = g->parentWidget();
    // The list of codes of the base form gives way to the list tab.
    lvLista->hide();
    for (QLabel* e : findChildren<QLabel*>())
        if (e->text() == u"Lista (F12)")
            e->hide();

    // Puts a label in the given column and its box in the next one, so each call takes two
    // columns: caja(cabecera, 1, 0, 2) fills columns 2 and 3 of row 0. The index is the same one
    // that bdCampo, etiCampo and the logic's field list use.
    const auto caja = [&](QGridLayout* dest, int indice, int fila, int col) {
        dest->addWidget(etiCampo[size_t(indice)], fila, col);
        dest->addWidget(bdCampo[size_t(indice)], fila, col + 1);
    };
    // Boxes without a meaning stay hidden.
    for (int i = 0; i < LogicaArticulos::NumCajas; ++i)
        if (l.descripcion().campos[size_t(i)].etiqueta.isEmpty()) {
            bdCampo[size_t(i)]->hide();
            etiCampo[size_t(i)]->hide();
        }

    // The header stays outside the tabs, so these three boxes, the family, the tax type and the
    // preview remain in view whichever tab is in front.
    auto* cabecera = new QGridLayout;
    caja(cabecera, 0, 0, 0);
    caja(cabecera, 1, 0, 2);
    caja(cabecera, 2, 1, 0);
    const QStringList nombres { QStringLiteral("comFamilia"), QStringLiteral("comTipoImpuesto"),
        QStringLiteral("comProveedor1"), QStringLiteral("comProveedor2"), QStringLiteral("comProveedor3"),
        QStringLiteral("comOferta") };
    const QStringList rotulos { QStringLiteral("Familia:"), QStringLiteral("Tipo Impuesto:"),
        QStringLiteral("Proveedor 1:"), QStringLiteral("Proveedor 2:"), QStringLiteral("Proveedor 3:"),
        QStringLiteral("Oferta:") };
    // The position k is the number the logic knows the list by in elige_lista, entradas and
    // texto_lista: 0 family, 1 tax type, 2 to 4 suppliers, 5 offer. The signal activated comes
    // only from a choice by the user, so setting the index during a refresh does not call
    // elige_lista.
    for (int k = 0; k < 6; ++k) {
        listas[size_t(k)] = new QComboBox(panel);
        listas[size_t(k)]->setObjectName(nombres[k]);
        connect(listas[size_t(k)], &QComboBox::activated, this,
            [this, k](int) { articulos().elige_lista(k, listas[size_t(k)]->currentText()); });
    }
    cabecera->addWidget(new QLabel(rotulos[0], panel), 1, 2);
    cabecera->addWidget(listas[0], 1, 3);
    cabecera->addWidget(new QLabel(rotulos[1], panel), 2, 2);
    cabecera->addWidget(listas[1], 2, 3);
    ImagenArticulo = new QLabel(panel);
    ImagenArticulo->setObjectName(QStringLiteral("ImagenArticulo"));
    ImagenArticulo->setToolTip(QStringLiteral("Vista previa de la imagen del artículo actual"));
    ImagenArticulo->setFixedSize(100, 100);
    cabecera->addWidget(ImagenArticulo, 0, 4, 3, 1);

    tabLista = new QTabWidget(panel);
    tabLista->setObjectName(QStringLiteral("tabLista"));
    tabFichero = new QTabWidget;
    tabFichero->setObjectName(QStringLiteral("tabFichero"));
    tabLista->addTab(tabFichero, QStringLiteral("Ficha (F11)"));

    const QStringList pestañas { QStringLiteral("&1. General"), QStringLiteral("&2. Varios"),
        QStringLiteral("&3. Otras Familias"), QStringLiteral("&4. Compuesto"), QStringLiteral("&5. Anotaciones"),
        QStringLiteral("&6. Estadísticas"), QStringLiteral("&7. Acumulados"), QStringLiteral("&8. Documentos"),
        QStringLiteral("&9. Web") };
    std::array<QGridLayout*, 9> paginas {};
    // A page's index is the number in its title minus one. Pages 5 to 7 only hold their places
    // here: they are deleted further down, and their layouts with them, so paginas[5] to
    // paginas[7] must not be used after that.
    for (int p = 0; p < 9; ++p) {
        auto* w = new QWidget;
        paginas[size_t(p)] = new QGridLayout(w);
        tabFichero->addTab(w, pestañas[p]);
    }

    // 1. General: suppliers, prices, store, observations, picture.
    QGridLayout* gen = paginas[0];
    // The suppliers are entries 2 to 4 of both rotulos and listas, hence the offset of 2; they
    // take rows 0 to 2 of the page.
    for (int k = 0; k < 3; ++k) {
        gen->addWidget(new QLabel(rotulos[2 + k], panel), k, 0);
        gen->addWidget(listas[size_t(2 + k)], k, 1);
    }
    caja(gen, 14, 0, 2);
    caja(gen, 50, 1, 2);
    caja(gen, 51, 2, 2);
    caja(gen, 52, 0, 4);
    caja(gen, 53, 1, 4);
    caja(gen, 54, 2, 4);
    auto* precios = new QGridLayout;
    precios->addWidget(new QLabel(QStringLiteral("sin IVA"), panel), 0, 1);
    precios->addWidget(new QLabel(QStringLiteral("con IVA"), panel), 0, 2);
    int fila = 1;
    for (int s : { 15, 16, 17, 18, 19, 20, 21, 22, 23, 30, 37 }) {
        // Finds the box with tax that belongs to the box without it. Boxes 15 to 23 have theirs 45
        // further on, so 15 pairs with 60 and 23 with 68; 30 pairs with 69 and 37 with 70. A price
        // added to the list above needs its own case here, or it falls to box 70.
        const int c = s <= 23 ? s + 45 : (s == 30 ? 69 : 70);
        precios->addWidget(etiCampo[size_t(s)], fila, 0);
        precios->addWidget(bdCampo[size_t(s)], fila, 1);
        precios->addWidget(bdCampo[size_t(c)], fila, 2);
        // Room for a whole price with its four decimals.
        ancho_para_texto(bdCampo[size_t(s)], QStringLiteral("999.999,9999"));
        ancho_para_texto(bdCampo[size_t(c)], QStringLiteral("999.999,9999"));
        // The column heading already says what this box holds and the row is named by the label of
        // the first box, so its own label would be left over without a place in the grid.
        etiCampo[size_t(c)]->hide();
        ++fila;
    }
    gen->addLayout(precios, 3, 0, 1, 2);
    auto* almacen = new QGridLayout;
    fila = 0;
    for (int s : { 8, 9, 10, 11, 12, 13, 36, 7 })
        caja(almacen, s, fila++, 0);
    lstImpresora = new QComboBox(panel);
    lstImpresora->setObjectName(QStringLiteral("lstImpresora"));
    // After the eight boxes above, in rows 0 to 7, fila stands at 8, and the printer takes that
    // row.
    almacen->addWidget(new QLabel(QStringLiteral("Impresora Comanda:"), panel), fila, 0);
    almacen->addWidget(lstImpresora, fila, 1);
    connect(lstImpresora, &QComboBox::activated, this, [this](int i) { articulos().lstImpresora_Click(i); });
    gen->addLayout(almacen, 3, 2, 1, 2);
    auto* marcas = new QVBoxLayout;
    for (const auto& m : kMarcasVentana) {
        const QString columna = QString::fromUtf8(m[0]);
        auto* chk = new QCheckBox(QString::fromUtf8(m[1]), panel);
        chk->setObjectName(nombre_marca(columna));
        // This property ties the check box to its column: marca() and the refresh find it through
        // the property and not through the object name. The signal clicked below is not emitted by
        // setChecked, so a refresh never writes a mark back to the logic.
        chk->setProperty("columna", columna);
        connect(chk, &QCheckBox::clicked, this, [this, columna](bool v) { articulos().marca(columna, v); });
        // The five marks skipped below must still enter the list first, because the code that
        // places them on their own tabs looks for them in m_marcas.
        m_marcas << chk;
        if (columna == u"Negrita" || columna == u"Cursiva" || columna == u"Subrayado" || columna == u"Compuesto"
            || columna == u"subidaweb")
            continue; // placed on their own tabs
        marcas->addWidget(chk);
    }
    gen->addLayout(marcas, 3, 4, 1, 2);
    caja(gen, 24, 4, 0);
    caja(gen, 25, 5, 0);
    auto* botonesImagen = new QHBoxLayout;
    for (const auto& [nombre, rotulo] : { std::pair { "btnExaminar", "Examinar ..." }, std::pair { "btnEditar", "Editar ..." },
             std::pair { "btnBorrar", "Borrar" } }) {
        auto* b = new QPushButton(QString::fromUtf8(rotulo), panel);
        b->setObjectName(QString::fromUtf8(nombre));
        botonesImagen->addWidget(b);
        // The handler keeps its own QString, since it runs long after this loop has ended. The
        // names compared in it must match the ones in the list above; whatever is neither of the
        // first two is taken as the delete button.
        const QString n = QString::fromUtf8(nombre);
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == u"btnExaminar")
                articulos().btnExaminar_Click();
            else if (n == u"btnEditar")
                articulos().btnEditar_Click();
            else
                articulos().btnBorrar_Click();
            // The picture file is part of the preview, so it is drawn again after each of the
            // three actions.
            pinta_vista_previa();
        });
    }
    gen->addLayout(botonesImagen, 5, 2, 1, 2);

    // 2. Varios: offer, margins and the price adjustment, characteristics, look.
    QGridLayout* var = paginas[1];
    var->addWidget(new QLabel(rotulos[5], panel), 0, 0);
    var->addWidget(listas[5], 0, 1);
    listas[5]->setProperty("Tag", QStringLiteral("PRIMERO1"));
    fila = 1;
    for (int s = 38; s <= 46; ++s)
        caja(var, s, fila++, 0);
    // Boxes 38 to 46 fill rows 1 to 9 of the left side, so the adjustment row lands on row 10.
    auto* ajuste = new QHBoxLayout;
    auto* btnAjustar = new QPushButton(QStringLiteral("&Ajustar Precio"), panel);
    btnAjustar->setObjectName(QStringLiteral("btnAjustar"));
    comPVP = new QComboBox(panel);
    comPVP->setObjectName(QStringLiteral("comPVP"));
    // The logic receives the text of the entry, "PVP 1" to "PVP 9", and not its index, so a change
    // of this wording also changes what comPVP_Click is given.
    for (int n = 1; n <= 9; ++n)
        comPVP->addItem(QStringLiteral("PVP %1").arg(n));
    connect(comPVP, &QComboBox::activated, this, [this](int) { articulos().comPVP_Click(comPVP->currentText()); });
    connect(btnAjustar, &QPushButton::clicked, this, [this] { articulos().btnAjustar_Click(); });
    ajuste->addWidget(btnAjustar);
    ajuste->addWidget(comPVP);
    ajuste->addWidget(new QLabel(QStringLiteral("según Beneficio"), panel));
    var->addLayout(ajuste, fila++, 0, 1, 2);
    int f2 = 0;
    for (int s : { 27, 28, 29, 32, 33, 34, 35 })
        caja(var, s, f2++, 2);
    // The look of the button.
    auto* apariencia = new QGridLayout;
    apariencia->addWidget(new QLabel(QStringLiteral("Apariencia en TPV "), panel), 0, 0, 1, 3);
    etiColorFondo = new QLabel(panel);
    etiColorFondo->setObjectName(QStringLiteral("etiColorFondo"));
    etiColorFondo->setFixedSize(40, 20);
    etiColorTexto = new QLabel(panel);
    etiColorTexto->setObjectName(QStringLiteral("etiColorTexto"));
    etiColorTexto->setFixedSize(40, 20);
    auto* btnColorFondo = new QPushButton(QStringLiteral("Cambiar ..."), panel);
    btnColorFondo->setObjectName(QStringLiteral("btnColorFondo"));
    auto* btnColorTexto = new QPushButton(QStringLiteral("Cambiar ..."), panel);
    btnColorTexto->setObjectName(QStringLiteral("btnColorTexto"));
    connect(btnColorFondo, &QPushButton::clicked, this, [this] { articulos().btnColorFondo_Click(); });
    connect(btnColorTexto, &QPushButton::clicked, this, [this] { articulos().btnColorTexto_Click(); });
    apariencia->addWidget(new QLabel(QStringLiteral("Color de fondo en TPV:"), panel), 1, 0);
    apariencia->addWidget(etiColorFondo, 1, 1);
    apariencia->addWidget(btnColorFondo, 1, 2);
    apariencia->addWidget(new QLabel(QStringLiteral("Color de texto en TPV:"), panel), 2, 0);
    apariencia->addWidget(etiColorTexto, 2, 1);
    apariencia->addWidget(btnColorTexto, 2, 2);
    comFuente = new QComboBox(panel);
    comFuente->setObjectName(QStringLiteral("comFuente"));
    // The logic must have the system's font families before its own list is asked for on the next
    // line, because the combo shows what the logic returns and not the raw system list.
    l.pon_fuentes(services().fontFamilies());
    comFuente->addItems(l.fuentes());
    connect(comFuente, &QComboBox::activated, this, [this](int) { articulos().comFuente_Click(comFuente->currentText()); });
    apariencia->addWidget(new QLabel(QStringLiteral("Fuente:"), panel), 3, 0);
    apariencia->addWidget(comFuente, 3, 1, 1, 2);
    apariencia->addWidget(etiCampo[71], 4, 0);
    apariencia->addWidget(bdCampo[71], 4, 1);
    auto* estilo = new QHBoxLayout;
    for (QCheckBox* c : m_marcas) {
        const QString col = c->property("columna").toString();
        if (col == u"Negrita" || col == u"Cursiva" || col == u"Subrayado")
            estilo->addWidget(c);
    }
    apariencia->addLayout(estilo, 4, 2);
    // The seven boxes of the right side use rows 0 to 6, so f2 is 7 here and the look of the
    // button takes rows 7 to 12.
    var->addLayout(apariencia, f2, 2, 6, 2);

    // 3 to 5: the grids of the sub-tables; 6 to 8 the statistics (empty pages
    // until they are built).
    for (QCheckBox* c : m_marcas)
        if (c->property("columna").toString() == u"Compuesto")
            paginas[3]->addWidget(c, 0, 0);
    paginas[3]->addWidget(new QLabel(QStringLiteral("Total PVP Composición:"), panel), 1, 0);
    paginas[3]->addWidget(new QLabel(QStringLiteral("Total Coste Composición:"), panel), 2, 0);
    for (int k = 0; k < 2; ++k) {
        totalesComposicion[size_t(k)] = new QLabel(panel);
        totalesComposicion[size_t(k)]->setObjectName(QStringLiteral("etiNombre_%1").arg(70 + k));
        paginas[3]->addWidget(totalesComposicion[size_t(k)], 1 + k, 1);
    }

    // The grids of tabs 3 to 5.
    const auto rejilla = [&](const char* nombre, const QStringList& titulos, const std::vector<int>& anchos) {
        // Makes a grid with one row, the titles as columns and the given widths divided by 15 in
        // whole numbers: 1500 becomes 100 pixels and 5000 becomes 333.
        auto* g = new QTableWidget(1, int(titulos.size()), panel);
        g->setObjectName(QString::fromLatin1(nombre));
        g->setHorizontalHeaderLabels(titulos);
        for (int c = 0; c < int(anchos.size()); ++c)
            g->setColumnWidth(c, anchos[size_t(c)] / 15);
        // cellChanged is emitted for changes made by code as well as by the user, which is why
        // celda_editada begins by testing m_rellenandoRejillas.
        connect(g, &QTableWidget::cellChanged, this, [this, g](int r, int c) { celda_editada(g, r, c); });
        return g;
    };
    gridFamilias = rejilla("gridFamilias", { QStringLiteral("Familia"), QStringLiteral("Nombre") }, { 1500, 5000 });
    paginas[2]->addWidget(gridFamilias, 0, 0);
    gridArticulos = rejilla("gridArticulos",
        { QStringLiteral("Referencia"), QStringLiteral("Descripción"), QStringLiteral("Cant."), QStringLiteral("Precio"),
            QStringLiteral("Importe") },
        { 1600, 3500, 1100, 1100, 1100 });
    paginas[3]->addWidget(gridArticulos, 3, 0, 1, 2);
    paginas[3]->addWidget(new QLabel(QStringLiteral("Cantidades:"), panel), 4, 0);
    paginas[3]->addWidget(new QLabel(QStringLiteral("TOTAL:"), panel), 5, 0);
    for (int k = 0; k < 2; ++k) {
        totalesRejilla[size_t(k)] = new QLabel(panel);
        totalesRejilla[size_t(k)]->setObjectName(QStringLiteral("etiNombre_%1").arg(k == 0 ? 2 : 7));
        paginas[3]->addWidget(totalesRejilla[size_t(k)], 4 + k, 1);
    }
    gridAnotaciones = rejilla("gridAnotaciones", { QStringLiteral("Fecha"), QStringLiteral("Descripción") }, { 1900, 5900 });
    paginas[4]->addWidget(gridAnotaciones, 0, 0);
    // Needs the three grids and pages 2 to 4 in place, since it hangs an editor on each grid and
    // puts the line buttons on those pages.
    prepara_editores_rejillas(paginas);

    // 9. Web: descriptions, allergen lists and boxes.
    QGridLayout* web = paginas[8];
    txtDescripcion = new QPlainTextEdit(panel);
    txtDescripcion->setObjectName(QStringLiteral("txtDescripcion"));
    txtDescripcionCorta = new QPlainTextEdit(panel);
    txtDescripcionCorta->setObjectName(QStringLiteral("txtDescripcionCorta"));
    web->addWidget(new QLabel(QStringLiteral("Descripcion:"), panel), 0, 0);
    web->addWidget(txtDescripcion, 0, 1);
    web->addWidget(new QLabel(QStringLiteral("Descripcion Corta:"), panel), 2, 0);
    web->addWidget(txtDescripcionCorta, 2, 1);
    // textChanged also fires when the text is set by code, unlike the clicked and activated
    // signals used elsewhere. The refresh therefore blocks the signals of both web boxes while it
    // writes to them.
    connect(txtDescripcion, &QPlainTextEdit::textChanged, this,
        [this] { articulos().cambia_web(0, txtDescripcion->toPlainText()); });
    connect(txtDescripcionCorta, &QPlainTextEdit::textChanged, this,
        [this] { articulos().cambia_web(1, txtDescripcionCorta->toPlainText()); });
    for (int k = 0; k < 2; ++k) {
        auto* c = new QComboBox(panel);
        c->setObjectName(QStringLiteral("cmbAlergenos_%1").arg(k));
        c->addItem(QStringLiteral("Seleccione una Opcion."));
        c->addItems(elementos_alergenos());
        // Entry 0 is the prompt and not an allergen, so only positions from 1 up reach the logic.
        connect(c, &QComboBox::activated, this, [this, c, k](int i) {
            if (i > 0)
                articulos().cmbAlergenos_Click(k, c->currentText());
        });
        cmbAlergenos[size_t(k)] = c;
        // The two allergen lists take rows 1 and 3, each below the description it goes with in
        // rows 0 and 2.
        web->addWidget(new QLabel(QStringLiteral("Alergenos:"), panel), 1 + 2 * k, 0);
        web->addWidget(c, 1 + 2 * k, 1);
    }
    auto* alergenosCajas = new QGridLayout;
    int a = 0;
    for (const Alergeno& al : alergenos()) {
        const QString columna = QString::fromUtf8(al.columna);
        auto* chk = new QCheckBox(QString::fromUtf8(al.rotulo), panel);
        chk->setObjectName(QStringLiteral("chk_") + columna);
        chk->setProperty("columna", columna);
        connect(chk, &QCheckBox::clicked, this, [this, columna](bool v) { articulos().marca(columna, v); });
        // The allergen boxes join the same list as the other marks, so refresca_extras checks and
        // unchecks them with no code of their own.
        m_marcas << chk;
        // Two boxes to a row: the fifth one, with a equal to 4, goes to row 2, column 0.
        alergenosCajas->addWidget(chk, a / 2, a % 2);
        ++a;
    }
    web->addLayout(alergenosCajas, 4, 0, 1, 2);
    for (QCheckBox* c : m_marcas)
        if (c->property("columna").toString() == u"subidaweb")
            web->addWidget(c, 5, 0, 1, 2);

    // The list tab: family filter, renumbering and the list.
    auto* pagLista = new QWidget;
    auto* vl = new QVBoxLayout(pagLista);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Familia a Mostrar:"), pagLista));
    comFamiliaLista = new QComboBox(pagLista);
    comFamiliaLista->setObjectName(QStringLiteral("comFamiliaLista"));
    filtro->addWidget(comFamiliaLista);
    auto* reordenar = new QPushButton(QStringLiteral("Reordenar"), pagLista);
    reordenar->setObjectName(QStringLiteral("CmdReordenar"));
    filtro->addWidget(reordenar);
    vl->addLayout(filtro);
    lvArticulos = new QTreeWidget(pagLista);
    lvArticulos->setObjectName(QStringLiteral("lvArticulos"));
    lvArticulos->setRootIsDecorated(false);
    // With one height for all rows the tree does not have to measure each item, which matters for
    // a list of every article.
    lvArticulos->setUniformRowHeights(true);
    lvArticulos->setHeaderLabels({ QStringLiteral("Referencia"), QStringLiteral("Orden"), QStringLiteral("Descripcion"),
        QStringLiteral("Familia"), QStringLiteral("Stock"), QStringLiteral("Ultimo Pr. Compra"),
        QStringLiteral("PVP Barra") });
    const int anchos[] = { 1550, 1550, 3150, 2200, 1200, 1400, 1500 };
    for (int c = 0; c < 7; ++c)
        lvArticulos->setColumnWidth(c, anchos[c] / 15);
    vl->addWidget(lvArticulos);
    tabLista->addTab(pagLista, QStringLiteral("Lista (F12)"));
    connect(comFamiliaLista, &QComboBox::activated, this, [this](int i) { articulos().comFamiliaLista_Click(i); });
    connect(reordenar, &QPushButton::clicked, this, [this] { articulos().CmdReordenar_Click(); });
    // Columns 0 and 1, the reference and the order, identify the chosen article. Moving the
    // columns of the list means changing this call as well as the rows built in refresca_extras.
    connect(lvArticulos, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* it) { articulos().selecciona_articulo(it->text(0), it->text(1)); });
    connect(lvArticulos->header(), &QHeaderView::sectionClicked, this,
        [this](int c) { ordena_lista_por_columna(lvArticulos, c); });
    // muestra_lista itself selects tab 1, but selecting the tab already in front emits nothing, so
    // the call does not come round again. This way a click on the tab and the key for the list end
    // in the same method.
    connect(tabLista, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1)
            muestra_lista();
    });

    // The figure tabs take the places of pages 6 to 8, before "&9. Web".
    for (int p = 7; p >= 5; --p) {
        // The loop runs downwards so that a removal does not shift the pages still to be removed.
        // removeTab only takes the page out and does not destroy it, hence the delete. Afterwards
        // the web page stands at index 5.
        QWidget* vacia = tabFichero->widget(p);
        tabFichero->removeTab(p);
        delete vacia;
    }
    AjustesCifras cifras = ajustes_cifras();
    cifras.caja_notas = -1;
    cifras.pestañas = tabFichero;
    // The figure tabs go in from the place the web page now has, pushing it back to index 8.
    // refresca_extras and tabFichero_Click count on finding them at 5 to 7.
    cifras.posicion = 5;
    cifras.titulo_estadisticas = "&6. Estadísticas";
    cifras.titulo_acumulados = "&7. Acumulados";
    cifras.titulo_documentos = "&8. Documentos";
    construye_cifras(cifras);
    termina_cifras();

    // A tab brought to the front takes the focus into its first control.
    connect(tabFichero, &QTabWidget::currentChanged, this, [this](int p) {
        // Connected only now, so the tab changes made while the window was being built move no
        // focus. The first control is the first supplier on page 0 and the offer list on page 1; a
        // disabled list is passed over because it cannot take the focus.
        if (p == 0 && listas[2]->isEnabled())
            listas[2]->setFocus();
        else if (p == 1 && listas[5]->isEnabled())
            listas[5]->setFocus();
    });
    connect(tabLista, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 0 && listas[2]->isEnabled())
            listas[2]->setFocus();
    });

    auto* todo = new QVBoxLayout;
    todo->addLayout(cabecera);
    todo->addWidget(tabLista, 1);
    // The block goes into the base form's grid at a row number higher than the number of boxes,
    // which leaves the lower rows to the base form.
    g->addLayout(todo, LogicaArticulos::NumCajas + 60, 0, 1, 2);
    // Runs from this constructor and not from the base's, so virtual methods called on the way
    // already reach the versions of this class. Widgets that those versions touch have to be
    // created above this line.
    construye_y_carga();
    comFamiliaLista->addItems(l.familias_filtro());
}

// The cast is not checked at run time. It holds because the constructor hands the base form a
// LogicaArticulos; giving it another kind of logic would make every use of this reference
// undefined.
LogicaArticulos& frmArticulos::articulos() const { return static_cast<LogicaArticulos&>(logica()); }

// Searches the marks of the window and the allergen boxes alike, by exact column name. The result
// is null for a column without a check box, so the caller has to test it.
QCheckBox* frmArticulos::marca(const QString& columna) const
{
    for (QCheckBox* c : m_marcas)
        if (c->property("columna").toString() == columna)
            return c;
    return nullptr;
}

void frmArticulos::muestra_lista()
{
    // The list of every article is the costly part: filled when first shown.
    if (!articulos().lista_cargada())
        articulos().carga_lista_articulos();
    // Selecting the tab emits currentChanged, which calls this method once more when another tab
    // was in front. The focus is given after that, because a widget on a hidden page cannot take
    // it.
    tabLista->setCurrentIndex(1);
    lvArticulos->setFocus();
}

void frmArticulos::refresca_extras()
{
    // The base form refreshes its own part first; what follows belongs to this window alone.
    frmFichaCifrasMaestra::refresca_extras();
    const LogicaArticulos& l = articulos();
    for (int k = 0; k < 6; ++k) {
        QComboBox* c = listas[size_t(k)];
        const QSignalBlocker b(c);
        if (c->count() != l.entradas(k).size()) {
            c->clear();
            c->addItems(l.entradas(k));
        }
        // findText gives -1 when the stored text is not among the entries, and index -1 leaves the
        // combo without a choice instead of showing a wrong one.
        c->setCurrentIndex(c->findText(l.texto_lista(k), Qt::MatchExactly));
    }
    {
        const QSignalBlocker b(lstImpresora);
        if (lstImpresora->count() != l.impresoras().size()) {
            lstImpresora->clear();
            lstImpresora->addItems(l.impresoras());
        }
        lstImpresora->setCurrentIndex(l.impresora());
    }
    for (QCheckBox* c : m_marcas) {
        const QSignalBlocker b(c);
        c->setChecked(l.marcada(c->property("columna").toString()));
    }
    muestra_guardado_combo(comFuente, l.fuente());
    {
        const QSignalBlocker b(comFamiliaLista);
        comFamiliaLista->setCurrentIndex(l.filtro());
    }
    totalesComposicion[0]->setText(l.total_pvp_composicion());
    totalesComposicion[1]->setText(l.total_coste_composicion());
    refresca_rejillas();
    etiColorFondo->setStyleSheet(fondo_css_articulo(l.color_fondo()));
    etiColorTexto->setStyleSheet(fondo_css_articulo(l.color_texto()));
    for (auto [caja, texto] : { std::pair { txtDescripcion, l.descripcion_web() },
             std::pair { txtDescripcionCorta, l.descripcion_corta_web() } })
        if (caja->toPlainText() != texto) {
            // The text is written only when it differs, because setPlainText throws away the
            // cursor position and the undo history, which would disturb someone typing. The
            // blocker keeps the write from coming back through cambia_web as if it were an edit.
            const QSignalBlocker b(caja);
            caja->setPlainText(texto);
        }
    // During a quick add AltaRapida is not empty, and the three figure tabs are switched off.
    const bool sin_alta_rapida = l.AltaRapida.isEmpty();
    for (int p = 5; p <= 7; ++p)
        tabFichero->setTabEnabled(p, sin_alta_rapida);
    // The tree is rebuilt only when the logic's version number has moved on since the last fill.
    // Stepping from one article to the next therefore costs just the search for the current row
    // below. Code that changes the rows in the logic has to change the version too, or the tree
    // keeps the old ones.
    if (l.lista_cargada() && m_versionFilas != l.version_lista_articulos()) {
        m_versionFilas = l.version_lista_articulos();
        lvArticulos->clear();
        QList<QTreeWidgetItem*> items;
        for (const FilaArticulo& f : l.lista()) {
            auto* it = new QTreeWidgetItem(
                QStringList { f.referencia, f.orden, f.descripcion, f.familia, f.stock, f.ultimo_precio, f.pvp_barra });
            // Columns 4 to 6 are the figures: stock, last purchase price and bar price.
            for (int c = 4; c < 7; ++c)
                it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            items << it;
        }
        // Adding the rows in one call spares the tree an update for each of them.
        lvArticulos->addTopLevelItems(items);
    }
    if (l.lista_cargada()) {
        // MatchFixedString compares the whole reference without regard to case. Making the row
        // current does not emit itemClicked, so following the record in the list does not select
        // the article a second time.
        const auto hallados = lvArticulos->findItems(l.texto(0), Qt::MatchFixedString, 0);
        if (!hallados.isEmpty()) {
            lvArticulos->setCurrentItem(hallados.first());
            lvArticulos->scrollToItem(hallados.first());
        }
    }
    pinta_vista_previa();
}

void frmArticulos::pinta_vista_previa()
{
    // The look is read from the logic and not from the widgets, so the preview is right even when
    // the combos and check boxes have not been refreshed yet.
    const LogicaArticulos& l = articulos();
    AspectoBoton a;
    a.color_fondo = l.color_fondo();
    a.color_texto = l.color_texto();
    a.fuente = l.fuente();
    a.tamano = int(texto_a_long(l.texto(LogicaArticulos::CajaTamano)));
    a.negrita = l.marcada(QStringLiteral("Negrita"));
    a.cursiva = l.marcada(QStringLiteral("Cursiva"));
    a.subrayado = l.marcada(QStringLiteral("Subrayado"));
    a.centrada = l.marcada(QStringLiteral("Descripcion Centrada"));
    a.descripcion = l.texto(LogicaArticulos::DescripcionCorta);
    a.imagen = imagen_boton(l.texto(LogicaArticulos::ArchivoImagen));
    // Drawn at the size of the label, which the constructor fixes at 100 by 100, so the picture is
    // not scaled afterwards.
    ImagenArticulo->setPixmap(QPixmap::fromImage(dibuja_boton(a, ImagenArticulo->width(), ImagenArticulo->height())));
}

void frmArticulos::refresca_rejillas()
{
    const LogicaArticulos& l = articulos();
    // While this is set, celda_editada ignores the cellChanged signals that filling the cells
    // emits. It is cleared on the last line, so an early return added in between would leave the
    // grids deaf to later edits.
    m_rellenandoRejillas = true;
    // Puts a new item in a cell. The grid owns it and deletes the one it replaces, so a pointer to
    // an item must not be kept across a refresh. Only the composition grid has five columns, and
    // the test uses that to align its figures, from column 2 on, to the right.
    const auto pon = [](QTableWidget* g, int r, int c, const QString& t, bool editable = true) {
        auto* it = new QTableWidgetItem(t);
        if (c >= 2 && g->columnCount() == 5)
            it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!editable)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        g->setItem(r, c, it);
    };
    gridFamilias->setRowCount(int(l.familias.size()));
    for (int r = 0; r < int(l.familias.size()); ++r) {
        const LineaFamilia& f = l.familias[size_t(r)];
        // An empty line shows a blank cell instead of the number its family field holds. The name
        // beside it is read-only, because it follows from the code.
        pon(gridFamilias, r, 0, f.vacia ? QString() : QString::number(f.familia));
        pon(gridFamilias, r, 1, f.nombre, false);
    }
    gridArticulos->setRowCount(int(l.composicion.size()));
    for (int r = 0; r < int(l.composicion.size()); ++r) {
        const LineaComponente& c = l.composicion[size_t(r)];
        pon(gridArticulos, r, 0, c.referencia);
        pon(gridArticulos, r, 1, c.descripcion);
        // Quantity and price stay blank only while the line has neither a reference nor a value,
        // so a figure typed before the reference does not vanish from view. The amount in the last
        // column waits for the reference.
        pon(gridArticulos, r, 2, c.referencia.isEmpty() && c.cantidad == 0 ? QString() : forma_cantidad_composicion(c.cantidad));
        pon(gridArticulos, r, 3, c.referencia.isEmpty() && c.precio == Currency() ? QString() : forma_moneda(c.precio));
        pon(gridArticulos, r, 4, c.referencia.isEmpty() ? QString() : forma_moneda(importe_componente(c)), false);
    }
    // Without a single reference the two totals are left blank instead of showing zeros.
    const bool hay = std::any_of(l.composicion.begin(), l.composicion.end(), [](const LineaComponente& c) { return !c.referencia.isEmpty(); });
    const TotalesComposicion t = calcula_totales_composicion(l.composicion);
    totalesRejilla[0]->setText(hay ? forma_cantidad_composicion(t.cantidades.toDouble()) : QString());
    totalesRejilla[1]->setText(hay ? forma_moneda(t.importes) : QString());
    gridAnotaciones->setRowCount(int(l.anotaciones.size()));
    for (int r = 0; r < int(l.anotaciones.size()); ++r) {
        pon(gridAnotaciones, r, 0, l.anotaciones[size_t(r)].fecha);
        pon(gridAnotaciones, r, 1, l.anotaciones[size_t(r)].descripcion);
    }
    m_rellenandoRejillas = false;
}

void frmArticulos::celda_editada(QTableWidget* rejilla, int fila, int columna)
{
    // The change comes from refresca_rejillas and is already in the logic; taking it for an edit
    // would mark the record as changed just by showing it.
    if (m_rellenandoRejillas)
        return;
    LogicaArticulos& l = articulos();
    const QString texto = rejilla->item(fila, columna)->text();
    // The row is checked against the vector, since the grid and the logic may differ in length
    // until the next refresh. Only the code column of the families is an input.
    if (rejilla == gridFamilias && fila < int(l.familias.size()) && columna == 0) {
        carga_familia_en_linea(l.familias[size_t(fila)], texto);
    } else if (rejilla == gridArticulos && fila < int(l.composicion.size())) {
        LineaComponente& c = l.composicion[size_t(fila)];
        switch (columna) {
        case 0:
            // The cut at 13 here and at 40 for the description matches the widths given to the
            // editor, and also holds for text that reaches the cell by another way, such as the
            // on-screen keyboard.
            carga_componente_en_linea(c, texto.left(13));
            break;
        case 1:
            c.descripcion = texto.left(40);
            break;
        case 2:
            c.cantidad = texto_a_double(texto);
            break;
        case 3: {
            // The price as the cell shows it in the main currency, to its
            // decimals; a text that is no figure (or a peseta fraction) is
            // refused in words and the line keeps its price, shown again
            // below.
            const int moneda = moneda_principal();
            // The empty cell is tested before the text is parsed, so clearing a price sets it to
            // zero and brings up no refusal. A price that is read is rounded to the currency's
            // decimals: with two decimals, 12.345 is kept as 12.35.
            if (texto.trimmed().isEmpty())
                c.precio = Currency();
            else if (const std::optional<Currency> precio = lee_importe_tecleado(texto, moneda))
                c.precio = precio->roundHalfUp(decimales_de_moneda(moneda));
            else
                dice_importe_rechazado(texto, moneda,
                    QStringLiteral("La celda vuelve a «%1».").arg(forma_moneda(c.precio)), l.descripcion().titulo);
            break;
        }
        default:
            break;
        }
    } else if (rejilla == gridAnotaciones && fila < int(l.anotaciones.size())) {
        RejillaNotas notas { l.anotaciones, fila };
        if (columna == 0)
            notas.lineas[size_t(fila)].fecha = texto.left(kAnchoFechaNota);
        else
            notas.confirma_descripcion(texto);
        // The whole list is stored again and not just this line, because confirming a description
        // can split it over several lines.
        l.anotaciones = notas.lineas;
    }
    l.marca_cambio();
    // The refresh waits for the event loop because it replaces the items of the grid, among them
    // the one whose change is being signalled right now; doing it here would delete that item
    // while the grid is still using it. With this as context, the call is dropped if the window
    // goes away first.
    QMetaObject::invokeMethod(this, [this] { refresca_rejillas(); }, Qt::QueuedConnection);
}

void frmArticulos::prepara_editores_rejillas(const std::array<QGridLayout*, 9>& paginas)
{
    // Adds the row of line buttons to a page and returns the new-line button, which the families
    // and the notes hand on to their cell editor. A null busca leaves out the search button, as
    // for the notes, which have no code to look up. The buttons get their parent when the layout
    // is added to the page.
    const auto botones = [this](QGridLayout* pagina, int fila, const char* nuevo, const char* elimina, const char* busca,
                             int rejilla) {
        auto* fila_botones = new QHBoxLayout;
        auto* bNuevo = new QPushButton(QStringLiteral("Nueva Línea"));
        bNuevo->setObjectName(QString::fromLatin1(nuevo));
        auto* bElimina = new QPushButton(QStringLiteral("Elimina Línea"));
        bElimina->setObjectName(QString::fromLatin1(elimina));
        // The handlers of the three pages are the same: linea_rejilla finds out from the tab in
        // front which grid is meant.
        connect(bNuevo, &QPushButton::clicked, this, [this] { linea_rejilla(true); });
        connect(bElimina, &QPushButton::clicked, this, [this] { linea_rejilla(false); });
        fila_botones->addWidget(bNuevo);
        fila_botones->addWidget(bElimina);
        if (busca) {
            auto* bBusca = new QPushButton(QStringLiteral("Buscar"));
            bBusca->setObjectName(QString::fromLatin1(busca));
            connect(bBusca, &QPushButton::clicked, this, [this, rejilla] { busca_codigo_rejilla(rejilla); });
            fila_botones->addWidget(bBusca);
        }
        fila_botones->addStretch();
        pagina->addLayout(fila_botones, fila, 0, 1, 2);
        return bNuevo;
    };
    QPushButton* nuevaFamilia = botones(paginas[2], 1, "btnFamiliasNuevo", "btnFamiliasEliminar", "btnFamiliasBuscar", 0);
    botones(paginas[3], 6, "btnArticulosNuevo", "btnArticulosEliminar", "btnArticulosBuscar", 1);
    QPushButton* nuevaNota = botones(paginas[4], 1, "btnAnotaNuevo", "btnAnotaEliminar", nullptr, 2);

    // The editor floats over the grid's current cell; the direct-commit
    // columns reach the cell and through it the line's commit rules.
    const auto editor = [this](int cual, QTableWidget* rejilla, const char* nombre, QMap<int, int> editables,
                            QSet<int> directas, QWidget* nuevaLinea) {
        // The box is a child of the grid, so it lies over the cells, and isVisibleTo(rejilla)
        // tells whether the editor is open even when the page itself is hidden.
        auto* caja = new QLineEdit(rejilla);
        caja->setObjectName(QString::fromLatin1(nombre));
        m_cajasEditores[size_t(cual)] = caja;
        EditorCelda::Ajustes a;
        a.editables = std::move(editables);
        a.directas = std::move(directas);
        a.boton_nueva_linea = nuevaLinea;
        a.alto = 270;
        // Typing in the editor marks the record as changed before the cell is committed, except
        // while the grids are being filled.
        a.marca_cambio = [this] {
            if (!m_rellenandoRejillas)
                articulos().marca_cambio();
        };
        return new EditorCelda(rejilla, caja, a, this);
    };
    // The first list gives the columns that can be edited with their widths, the second the ones
    // whose text goes straight to the cell. The family name is missing from the first, so no
    // editor opens on it. The description of a note is missing from the second, and eventFilter
    // writes it on Enter.
    m_editores[0] = editor(0, gridFamilias, "txtFamilias", { { 0, 4 } }, { 0 }, nuevaFamilia);
    m_editores[1] = editor(1, gridArticulos, "txtArticulos", { { 0, 13 }, { 1, 40 }, { 2, 14 }, { 3, 14 } }, { 0, 1, 2, 3 }, nullptr);
    m_editores[2] = editor(2, gridAnotaciones, "txtEdit", { { 0, kAnchoFechaNota }, { 1, 0 } }, { 0 }, nuevaNota);

    // The on-screen keyboard edits the current cell of a grid, or the text
    // of its editor (opened over the current cell when it was not open).
    const std::array<QTableWidget*, 3> rejillas { gridFamilias, gridArticulos, gridAnotaciones };
    for (int k = 0; k < 3; ++k) {
        QTableWidget* rejilla = rejillas[size_t(k)];
        QLineEdit* caja = m_cajasEditores[size_t(k)];
        EditorCelda* celda = m_editores[size_t(k)];
        // Each target is a pair of functions, one that reads the present text and one that writes
        // the new one. Reading a grid without a current item gives an empty text.
        articulos().pon_destino_teclado(kCodigosRejillas[k],
            { [rejilla] {
                 const QTableWidgetItem* item = rejilla->currentItem();
                 return item ? item->text() : QString();
             },
                [this, k](const QString& t) { escribe_celda_teclado(k, t); } });
        articulos().pon_destino_teclado(kCodigosEditores[k],
            { [caja] { return caja->text(); },
                [rejilla, caja, celda](const QString& t) {
                    if (!caja->isVisibleTo(rejilla))
                        celda->abre_desde_rejilla(32);
                    if (!caja->isVisibleTo(rejilla))
                        return; // not an editable column
                    caja->setText(t); // held to the column's width
                    caja->setFocus();
                } });
    }
    // Filtered so that eventFilter sees the focus leave these two buttons. They are looked up by
    // name and used without a test, so the names must stay the same as in the calls above.
    for (const char* nombre : { "btnFamiliasBuscar", "btnArticulosBuscar" })
        findChild<QPushButton*>(QString::fromLatin1(nombre))->installEventFilter(this);
}

void frmArticulos::escribe_celda_teclado(int cual, const QString& texto)
{
    QTableWidget* rejilla = cual == 0 ? gridFamilias : cual == 1 ? gridArticulos : gridAnotaciones;
    const int fila = rejilla->currentRow();
    const int columna = rejilla->currentColumn();
    // Only a column the editor opens on takes text; its commit rules hold
    // it to the stored widths.
    if (fila < 0 || !m_editores[size_t(cual)]->editable(columna))
        return;
    // The row and column were checked above, but a cell can still be without an item, and then one
    // has to be made before it can hold text.
    QTableWidgetItem* item = rejilla->item(fila, columna);
    if (!item) {
        item = new QTableWidgetItem;
        rejilla->setItem(fila, columna, item);
    }
    // Setting the text emits cellChanged, so it follows the same path through celda_editada as a
    // typed value. The refresh this causes is queued, so the item stays valid until the method
    // ends.
    item->setText(texto);
    // The composition grid does not take the focus back.
    if (cual != 1)
        rejilla->setFocus();
}

void frmArticulos::sale_boton_busca(int cual)
{
    // The search window takes the focus from the button when it opens. That is not a move to the
    // next control, so the tab must stay where it is.
    if (m_buscandoEnRejilla)
        return;
    const char* destino = cual == 0 ? "btnArticulosNuevo" : "btnAnotaNuevo";
    auto* boton = findChild<QPushButton*>(QString::fromLatin1(destino));
    // A button that cannot take the focus (a disabled one) leaves it where
    // it is.
    if (!boton || !boton->isEnabled())
        return;
    // From the families the focus goes on to the composition page, and from the components to the
    // notes. The page has to come to the front first, because a button on a hidden page cannot
    // take the focus.
    tabFichero->setCurrentIndex(cual == 0 ? 3 : 4);
    boton->setFocus();
}

// The search window of the families (0) or the components (1): the chosen
// code is committed on the current line as if typed and confirmed with Enter.
// Composed articles are not offered as components.
void frmArticulos::busca_codigo_rejilla(int cual)
{
    QTableWidget* rejilla = cual == 0 ? gridFamilias : gridArticulos;
    EditorCelda* celda = m_editores[size_t(cual)];
    if (rejilla->rowCount() == 0)
        return;
    // With no current row, currentRow() is -1 and the first row is used. Column 0 is the code in
    // both grids, and the editor has to be open on it before the chosen code can be put in its
    // box.
    rejilla->setCurrentCell(std::max(0, rejilla->currentRow()), 0);
    celda->edita_celda_rejilla(32);
    m_buscandoEnRejilla = true;
    // Clears the flag on every way out, including the returns when the window cannot be created or
    // nothing is chosen; if it stayed set, sale_boton_busca would do nothing from then on.
    const auto fin = qScopeGuard([this] { m_buscandoEnRejilla = false; });
    std::unique_ptr<QWidget> b(crea_formulario(QStringLiteral("frmBuscar")));
    if (!b)
        return;
    if (cual == 0) {
        pon_entrada(b.get(), EntradaVentana::tabla, QStringLiteral("Familias"));
        pon_entrada(b.get(), EntradaVentana::Campo1, QStringLiteral("Codigo"));
        pon_entrada(b.get(), EntradaVentana::Campo2, QStringLiteral("Nombre"));
        pon_entrada(b.get(), EntradaVentana::CampoBusqueda, QStringLiteral("Nombre"));
        pon_entrada(b.get(), EntradaVentana::Actualiza, true);
    } else {
        pon_entrada(b.get(), EntradaVentana::tabla, QStringLiteral("Articulos"));
        pon_entrada(b.get(), EntradaVentana::Campo1, QStringLiteral("Referencia"));
        pon_entrada(b.get(), EntradaVentana::Campo2, QStringLiteral("Descripcion"));
        pon_entrada(b.get(), EntradaVentana::CampoBusqueda, QStringLiteral("Descripcion"));
        pon_entrada(b.get(), EntradaVentana::Actualiza, false);
        pon_entrada(b.get(), EntradaVentana::NoCompuestos, true);
    }
    muestra_modal(b.get());
    // Without a choice the line keeps its code. The results are read while the window still
    // exists: it is owned by the unique_ptr and goes when the method returns.
    if (!lee_salida(b.get(), SalidaVentana::Eleccion).toBool())
        return;
    m_cajasEditores[size_t(cual)]->setText(lee_salida(b.get(), SalidaVentana::Resultado1).toString());
    // Set before the focus goes back to the grid, so the editor already counts as confirming when
    // it loses the focus.
    celda->pon_confirmando(true);
    celda->foco_rejilla();
}

void frmArticulos::linea_rejilla(bool inserta)
{
    LogicaArticulos& l = articulos();
    const int pestaña = tabFichero->currentIndex();
    // One body for the three vectors, whose element types differ; Linea is the type of the one
    // passed in, so the blank line is of the right kind.
    const auto opera = [inserta](auto& lineas, int actual) {
        using Linea = typename std::decay_t<decltype(lineas)>::value_type;
        // Brings the row into the range of the vector: -1, when the grid has no current row,
        // becomes 0, and so does any row when the vector is empty.
        actual = std::clamp(actual, 0, std::max(0, int(lineas.size()) - 1));
        if (inserta) {
            // The new line goes below the current one: with three lines and row 1 current it is
            // inserted at index 2. In an empty vector the min gives 0, so the position never
            // passes the end.
            lineas.insert(lineas.begin() + std::min(int(lineas.size()), actual + 1), Linea {});
        } else if (lineas.size() <= 1) {
            // Removing the only line leaves a blank one in its place, so the grid keeps a row to
            // type on.
            lineas.assign(1, Linea {});
        } else {
            lineas.erase(lineas.begin() + actual);
        }
    };
    if (pestaña == 2)
        opera(l.familias, gridFamilias->currentRow());
    else if (pestaña == 3)
        opera(l.composicion, gridArticulos->currentRow());
    else if (pestaña == 4)
        opera(l.anotaciones, gridAnotaciones->currentRow());
    else
        return;
    l.marca_cambio();
    // No cell is in the middle of signalling a change here, so the grids can be redrawn at once
    // and not queued as in celda_editada.
    refresca_rejillas();
}

void frmArticulos::al_salir_campo(int i) { articulos().sale_caja(i); }

bool frmArticulos::eventFilter(QObject* o, QEvent* e)
{
    // The grids and their editors are entries of the on-screen keyboard.
    if (e->type() == QEvent::FocusIn) {
        // In the same order as kCodigosRejillas and m_cajasEditores, which are read with the same
        // index.
        const std::array<QObject*, 3> rejillas { gridFamilias, gridArticulos, gridAnotaciones };
        for (size_t k = 0; k < 3; ++k) {
            if (o == rejillas[k])
                articulos().entra_campo(kCodigosRejillas[k]);
            else if (o == m_cajasEditores[k])
                articulos().entra_campo(kCodigosEditores[k]);
        }
    }
    if (e->type() == QEvent::FocusOut) {
        // Only a focus moved inside the window: a dialog coming up does not
        // count.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(e)->reason();
        // Tab, the mouse and a focus set by code count as leaving the button; the window losing
        // activation or a menu opening do not.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            if (o->objectName() == u"btnFamiliasBuscar")
                sale_boton_busca(0);
            else if (o->objectName() == u"btnArticulosBuscar")
                sale_boton_busca(1);
        }
    }
    // The grids' floating editors take their own keys (Enter included),
    // before the form's Enter-as-Tab; on the grids Enter opens the editor.
    const bool editor = std::find(m_cajasEditores.begin(), m_cajasEditores.end(), o) != m_cajasEditores.end();
    const bool rejilla = o == gridFamilias || o == gridArticulos || o == gridAnotaciones;
    if ((editor || rejilla) && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const bool intro = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Only Enter writes a note's description (split by the grid's rule).
        if (o == m_cajasEditores[2] && intro && gridAnotaciones->currentColumn() == 1 && gridAnotaciones->currentRow() >= 0
            && m_cajasEditores[2]->isVisibleTo(gridAnotaciones)) {
            const int fila = gridAnotaciones->currentRow();
            QTableWidgetItem* item = gridAnotaciones->item(fila, 1);
            if (!item) {
                item = new QTableWidgetItem;
                gridAnotaciones->setItem(fila, 1, item);
            }
            // Writing the cell emits cellChanged, and celda_editada then confirms the description
            // and stores the notes. The key itself still goes on to the editor through the return
            // below.
            item->setText(m_cajasEditores[2]->text());
        }
        // Returning false lets the key through to its widget without the shortcuts further down.
        // Keys other than Enter on a grid do go on to them, so the line and tab keys also work
        // from there.
        if (editor || intro)
            return false;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The tab index is passed along because the same key can mean different things on
        // different tabs.
        const Tecla t = accion_tecla(k->key(), int(k->modifiers()), tabFichero->currentIndex());
        switch (t.accion) {
        case AccionTecla::Ficha:
            if (tabLista->currentIndex() != 0) {
                tabLista->setCurrentIndex(0);
                // The list of the first supplier takes the focus only when there is a record to
                // edit. The key counts as handled even if the record tab was already in front.
                if (articulos().hay_registros())
                    listas[2]->setFocus();
            }
            return true;
        case AccionTecla::Lista:
            if (tabLista->currentIndex() != 1)
                muestra_lista();
            return true;
        case AccionTecla::AcumuladosLista:
        case AccionTecla::AcumuladosGrafico:
        case AccionTecla::Calcula:
        case AccionTecla::AbreDocumento:
        case AccionTecla::Imprime:
        case AccionTecla::ImprimeSeleccion:
            // The figure tabs' keys.
            return frmFichaCifrasMaestra::eventFilter(o, e);
        case AccionTecla::InsertaLinea:
        case AccionTecla::EliminaLinea:
            // The key acts on the grid of the tab in front, like the buttons, and does nothing on
            // a tab without one.
            linea_rejilla(t.accion == AccionTecla::InsertaLinea);
            return true;
        case AccionTecla::Ninguna:
            break;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool intro = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier;
        const bool esc = k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier;
        // Enter in the empty observations or picture box goes on to the
        // second tab (not during a quick add).
        if (intro && (o == bdCampo[LogicaArticulos::Observaciones] || o == bdCampo[LogicaArticulos::ArchivoImagen])
            && articulos().AltaRapida.isEmpty() && static_cast<QLineEdit*>(o)->text().isEmpty()) {
            tabFichero->setCurrentIndex(1);
            listas[5]->setFocus();
            return true;
        }
        // Esc on the first control of the second tab goes back to the last
        // box of the first.
        if (esc && o == listas[5] && tabFichero->currentIndex() != 0) {
            tabFichero->setCurrentIndex(0);
            // The change of tab above runs the currentChanged handler, which puts the focus on the
            // first supplier, so the focus on this box has to be set afterwards.
            bdCampo[LogicaArticulos::Observaciones]->setFocus();
            return true;
        }
        // Ordering by code or description: the set keeps the key order; the
        // keys still ask about unsaved changes first.
        if (k->modifiers() == Qt::ControlModifier && (k->key() == Qt::Key_O || k->key() == Qt::Key_R)) {
            articulos().pregunta_guardar_cambios();
            return true;
        }
        if (intro && o == bdCampo[LogicaArticulos::DiasGarantia]) {
            // Read before the call, because intro_ultimo_campo can change it. If the record was
            // being edited and no longer is, the editing is over and the window returns to the
            // first tab. If it is still modified or being added, the tab stays, so the user can go
            // on from there.
            const bool editando = articulos().modificado() || articulos().añadiendo();
            articulos().intro_ultimo_campo(LogicaArticulos::DiasGarantia);
            if (editando && !articulos().modificado() && !articulos().añadiendo())
                tabFichero->setCurrentIndex(0);
            return true;
        }
    }
    if (e->type() == QEvent::FocusIn && o == bdCampo[LogicaArticulos::Medida] && tabFichero->currentIndex() == 0) {
        // Tabbing into the second tab starts at the offer list.
        tabFichero->setCurrentIndex(1);
        listas[5]->setFocus();
    }
    // What was not handled above, including the focus events looked at on the way, still reaches
    // the base form, which has its own use for them.
    return frmFichaCifrasMaestra::eventFilter(o, e);
}

// The figure tabs put the focus on their list; the record's own tabs do it
// themselves.
void frmArticulos::tabFichero_Click(int pestaña)
{
    // Pages 0 to 4 and the web page at 8 are left out: passing them on would let the base form
    // treat them as figure tabs.
    if (pestaña >= 5 && pestaña <= 7)
        frmFichaCifrasMaestra::tabFichero_Click(pestaña);
}

} // namespace vq::maestros
