#include "masterfiles/frmfamilias.h"

#include "core/estado.h"
#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "forms/ventanas.h"
#include "masterfiles/botonpreview.h"
#include "masterfiles/familias.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QTreeWidget>

namespace vq::maestros {

namespace {
    const char* const kCasillasFamilia[][3] = {
        { "chkCombinados", "Combinados", "Combinados" },
        { "chkSumarImportes", "Sumar Precios en Combinados", "Sumar Importes" },
        { "chkNoMostrar", "No Mostrar en TPV", "No Mostrar en Tickets" },
        { "chkDescripcionCentrada", "Descripcion TPV centrada", "Descripcion Centrada" },
        { "chkNegrita", "Negrita", "Negrita" },
        { "chkCursiva", "Cursiva", "Cursiva" },
        { "chkSubrayado", "Subrayado", "Subrayado" },
    };
}

frmFamilias::frmFamilias(QWidget* parent)
    : frmFichaCifrasMaestra(FichaCifras::Familia, new LogicaFamilias, parent)
{
    // The design, picture and printer controls on "1. General", the family's
    // articles on "2. Artículos", then the statistics and the monthly
    // totals; the boxes stay above the tabs.
    QGridLayout* cabecera = general();
    auto* pestañas = new QTabWidget(cabecera->parentWidget());
    pestañas->setObjectName(QStringLiteral("tabFichero"));
    cabecera->addWidget(pestañas, cabecera->rowCount(), 0, 1, 4);
    QWidget* panel = new QWidget;
    pestañas->addTab(panel, QStringLiteral("&1. General"));
    auto* paginaArticulos = new QWidget;
    pestañas->addTab(paginaArticulos, QStringLiteral("&2. Artículos"));
    AjustesCifras cifras = ajustes_cifras();
    cifras.caja_notas = -1;
    cifras.pestañas = pestañas;
    cifras.titulo_estadisticas = "&3. Estadísticas";
    cifras.titulo_acumulados = "&4. Acumulados";
    construye_cifras(cifras);
    termina_cifras();
    auto* g = new QGridLayout(panel);
    int fila = 0;
    std::vector<QCheckBox*> casillas;
    for (const auto& c : kCasillasFamilia) {
        auto* chk = new QCheckBox(QString::fromUtf8(c[1]), panel);
        chk->setObjectName(QString::fromUtf8(c[0]));
        const QString columna = QString::fromUtf8(c[2]);
        connect(chk, &QCheckBox::clicked, this, [this, columna](bool v) { familias().marca(columna, v); });
        g->addWidget(chk, fila++, 1);
        casillas.push_back(chk);
    }
    chkCombinados = casillas[0];
    chkSumarImportes = casillas[1];
    chkNoMostrar = casillas[2];
    chkDescripcionCentrada = casillas[3];
    chkNegrita = casillas[4];
    chkCursiva = casillas[5];
    chkSubrayado = casillas[6];

    etiColorFondo = new QLabel(panel);
    etiColorFondo->setObjectName(QStringLiteral("etiColorFondo"));
    etiColorTexto = new QLabel(panel);
    etiColorTexto->setObjectName(QStringLiteral("etiColorTexto"));
    auto* btnColorFondo = new QPushButton(QStringLiteral("Color de fondo en TPV:"), panel);
    btnColorFondo->setObjectName(QStringLiteral("btnColorFondo"));
    auto* btnColorTexto = new QPushButton(QStringLiteral("Color de texto en TPV:"), panel);
    btnColorTexto->setObjectName(QStringLiteral("btnColorTexto"));
    connect(btnColorFondo, &QPushButton::clicked, this, [this] { familias().btnColorFondo_Click(); });
    connect(btnColorTexto, &QPushButton::clicked, this, [this] { familias().btnColorTexto_Click(); });
    g->addWidget(btnColorFondo, fila, 0);
    g->addWidget(etiColorFondo, fila++, 1);
    g->addWidget(btnColorTexto, fila, 0);
    g->addWidget(etiColorTexto, fila++, 1);

    comFuente = new QComboBox(panel);
    comFuente->setObjectName(QStringLiteral("comFuente"));
    comFuente->addItems(familias().fuentes());
    connect(comFuente, &QComboBox::textActivated, this, [this](const QString& f) { familias().comFuente_Click(f); });
    g->addWidget(new QLabel(QStringLiteral("Fuente:"), panel), fila, 0);
    g->addWidget(comFuente, fila++, 1);

    lstImpresora = new QComboBox(panel);
    lstImpresora->setObjectName(QStringLiteral("lstImpresora"));
    lstImpresora->addItems(familias().impresoras());
    connect(lstImpresora, &QComboBox::activated, this, [this](int i) { familias().lstImpresora_Click(i); });
    g->addWidget(lstImpresora, fila++, 1);
    cmdAsignarImpresora = new QPushButton(QStringLiteral("Asignar Impresora"), panel);
    cmdAsignarImpresora->setObjectName(QStringLiteral("cmdAsignarImpresora"));
    cmdCopiarDiseno = new QPushButton(QStringLiteral("Copiar Diseño"), panel);
    cmdCopiarDiseno->setObjectName(QStringLiteral("cmdCopiarDiseno"));
    connect(cmdAsignarImpresora, &QPushButton::clicked, this, [this] { familias().cmdAsignarImpresora_Click(); });
    connect(cmdCopiarDiseno, &QPushButton::clicked, this, [this] { familias().cmdCopiarDiseno_Click(); });
    g->addWidget(cmdAsignarImpresora, fila, 0);
    g->addWidget(cmdCopiarDiseno, fila++, 1);

    ImagenFamilia = new QLabel(panel);
    ImagenFamilia->setObjectName(QStringLiteral("ImagenFamilia"));
    ImagenFamilia->setFixedSize(100, 100);
    ImagenFamilia->setToolTip(QStringLiteral("Vista previa de la imagen del artículo actual"));
    ImagenFamilia->installEventFilter(this);
    g->addWidget(ImagenFamilia, 0, 3, 4, 1);
    auto* imagenes = new QHBoxLayout;
    const struct {
        const char* nombre;
        const char* texto;
        void (LogicaFamilias::*accion)();
    } botonesImagen[] = { { "btnExaminar", "Examinar ...", &LogicaFamilias::btnExaminar_Click },
        { "btnEditar", "Editar ...", &LogicaFamilias::btnEditar_Click },
        { "btnBorrar", "Borrar", &LogicaFamilias::btnBorrar_Click } };
    for (const auto& b : botonesImagen) {
        auto* boton = new QPushButton(QString::fromUtf8(b.texto), panel);
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setFlat(true);
        connect(boton, &QPushButton::clicked, this, [this, accion = b.accion] { (familias().*accion)(); });
        imagenes->addWidget(boton);
    }
    g->addLayout(imagenes, 4, 3);

    // The family's articles: filled with F5, opened with F6 or a double click.
    lvArticulos = new QTreeWidget(panel);
    lvArticulos->setObjectName(QStringLiteral("lvArticulos"));
    lvArticulos->setRootIsDecorated(false);
    lvArticulos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvArticulos->setHeaderLabels({ QStringLiteral("Referencia"), QStringLiteral("Descripción") });
    lvArticulos->setColumnWidth(0, 1800 / 15);
    lvArticulos->setColumnWidth(1, 4000 / 15);
    connect(lvArticulos->header(), &QHeaderView::sectionClicked, this,
        [this](int c) { ordena_lista_por_columna(lvArticulos, c); });
    connect(lvArticulos, &QTreeWidget::itemDoubleClicked, this, [this] { abre_seleccionado(); });
    auto* articulos = new QVBoxLayout(paginaArticulos);
    articulos->addWidget(lvArticulos);
    construye_y_carga();
}

LogicaFamilias& frmFamilias::familias() const { return static_cast<LogicaFamilias&>(logica()); }

void frmFamilias::refresca_extras()
{
    frmFichaCifrasMaestra::refresca_extras();
    const LogicaFamilias& l = familias();
    const bool activos = l.controles_habilitados();
    for (QCheckBox* chk : { chkCombinados, chkSumarImportes, chkNoMostrar, chkDescripcionCentrada, chkNegrita,
             chkCursiva, chkSubrayado }) {
        const QSignalBlocker b(chk);
        for (const auto& c : kCasillasFamilia)
            if (chk->objectName() == QLatin1String(c[0]))
                chk->setChecked(l.marcada(QString::fromUtf8(c[2])));
    }
    for (QCheckBox* chk : { chkCombinados, chkNoMostrar, chkDescripcionCentrada })
        chk->setEnabled(activos);
    chkSumarImportes->setEnabled(activos && l.sumar_habilitado());
    const auto css = [](uint32_t v) {
        return QStringLiteral("background-color: %1;")
            .arg(dibuja_boton(AspectoBoton { v }, 1, 1).pixelColor(0, 0).name());
    };
    etiColorFondo->setStyleSheet(css(l.color_fondo()));
    etiColorTexto->setStyleSheet(css(l.color_texto()));
    muestra_guardado_combo(comFuente, l.fuente());
    {
        const QSignalBlocker b(lstImpresora);
        lstImpresora->setCurrentIndex(l.impresora());
    }
    AspectoBoton a;
    a.color_fondo = l.color_fondo();
    a.color_texto = l.color_texto();
    a.fuente = l.fuente();
    a.tamano = l.texto(LogicaFamilias::Tamano).toInt();
    a.negrita = l.marcada(QStringLiteral("Negrita"));
    a.cursiva = l.marcada(QStringLiteral("Cursiva"));
    a.subrayado = l.marcada(QStringLiteral("Subrayado"));
    a.centrada = l.marcada(QStringLiteral("Descripcion Centrada"));
    a.descripcion = l.texto(LogicaFamilias::Nombre);
    a.imagen = l.imagen();
    ImagenFamilia->setPixmap(QPixmap::fromImage(dibuja_boton(a, ImagenFamilia->width(), ImagenFamilia->height())));

    lvArticulos->clear();
    for (const ArticuloFamilia& f : l.articulos())
        new QTreeWidgetItem(lvArticulos, { f.referencia, f.descripcion });
    lvArticulos->setEnabled(activos);
    // A quick add uses the general tab only.
    tabFichero->setTabEnabled(1, l.AltaRapida.isEmpty());
}

void frmFamilias::al_salir_campo(int i)
{
    if (i == LogicaFamilias::ArchivoImagen)
        familias().sale_imagen();
}

// The focus follows the chosen tab; choosing one loads nothing.
void frmFamilias::tabFichero_Click(int pestaña)
{
    if (pestaña == 0) {
        if (bdCampo[LogicaFamilias::Observaciones]->isEnabled())
            bdCampo[LogicaFamilias::Observaciones]->setFocus();
    } else if (pestaña == 1) {
        if (familias().hay_registros())
            lvArticulos->setFocus();
    } else {
        frmFichaCifrasMaestra::tabFichero_Click(pestaña);
    }
}

bool frmFamilias::eventFilter(QObject* o, QEvent* e)
{
    // A click on the preview chooses the picture as "Examinar ..." does.
    if (o == ImagenFamilia && e->type() == QEvent::MouseButtonRelease) {
        familias().btnExaminar_Click();
        return true;
    }
    return frmFichaCifrasMaestra::eventFilter(o, e);
}

void frmFamilias::abre_seleccionado()
{
    QTreeWidgetItem* item = lvArticulos->currentItem();
    if (!item && lvArticulos->topLevelItemCount() > 0)
        item = lvArticulos->topLevelItem(0);
    familias().abre_articulo_familia(item ? item->text(0) : QString());
}

void frmFamilias::imprime_articulos(bool solo_seleccionadas)
{
    if (!hay_impresion_listas())
        return;
    imprime_lista(*lvArticulos, familias().titulo_articulos(), solo_seleccionadas, {}, {}, {}, {}, true, true, false);
}

void frmFamilias::keyPressEvent(QKeyEvent* e)
{
    // The list keys work on the articles tab only, without Shift, Ctrl or Alt.
    const bool articulos = tabFichero->currentIndex() == 1
        && (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    switch (articulos ? e->key() : 0) {
    case Qt::Key_F5:
        familias().carga_lista_articulos_familia();
        break;
    case Qt::Key_F6:
        abre_seleccionado();
        break;
    case Qt::Key_F8:
        imprime_articulos(false);
        break;
    case Qt::Key_F9:
        imprime_articulos(true);
        break;
    default:
        frmFichaCifrasMaestra::keyPressEvent(e);
        return;
    }
    e->accept();
}

} // namespace vq::maestros
