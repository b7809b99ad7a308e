#include "masterfiles/frmsalones.h"

#include "controls/briskobutton.h"
#include "forms/formularios.h"
#include "forms/impresioninformes.h"
#include "masterfiles/salones.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"
#include "platform/ui/olecolor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::maestros {

namespace {
    // An OLE colour as the screen paints it: a system colour (top bit set)
    // by the palette role it names, else the RGB value (red in the low byte).
    QColor salones_color_pantalla(int64_t ole) { return colorFromOle(uint32_t(ole)); }

    void salones_pinta(QLabel* muestra, int64_t ole)
    {
        muestra->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                .arg(salones_color_pantalla(ole).name()));
    }
} // namespace

frmSalones::frmSalones(QWidget* parent)
    : frmFichaCifrasMaestra(FichaCifras::Salon, new LogicaSalones, parent)
{
    AjustesCifras a = ajustes_cifras();
    a.caja_notas = LogicaSalones::Observaciones;
    a.titulo_estadisticas = "&Estadisticas";
    construye_cifras(a);
    termina_cifras();
    // This file has no documents tab; its tables come second.
    construye_mesas();
    construye_general();
    // The box 2 of the record form does not exist here.
    bdCampo[2]->hide();
    etiCampo[2]->hide();
    pon_marcadores_moneda({}, {}, {});
    connect(&salones(), &FichaRegistro::cambiado, this, [this] { refresca_extras(); });
    construye_y_carga();
}

LogicaSalones& frmSalones::salones() const { return static_cast<LogicaSalones&>(logica()); }

void frmSalones::construye_general()
{
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    auto* diseño = new QGroupBox(QStringLiteral("Diseño"), panel);
    diseño->setObjectName(QStringLiteral("Diseño"));
    auto* g = new QGridLayout(diseño);
    const auto fila = [&](int n, const char* rotulo, QLabel*& muestra, const char* nombre, QWidget*& boton,
                          const char* nombre_boton, bool fondo) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), diseño), n, 0);
        muestra = new QLabel(diseño);
        muestra->setObjectName(QString::fromUtf8(nombre));
        muestra->setFixedSize(twipsToPixels(1200), twipsToPixels(300));
        g->addWidget(muestra, n, 1);
        auto* b = new controls::BriskoButton(diseño);
        b->setObjectName(QString::fromUtf8(nombre_boton));
        b->setCaption(QStringLiteral("Cambiar ..."));
        b->setMinimumSize(twipsToPixels(1200), twipsToPixels(400));
        connect(b, &controls::BriskoButton::Click, this, [this, fondo] { salones().btnColor_Click(fondo); });
        boton = b;
        g->addWidget(b, n, 2);
    };
    fila(0, "Color de fondo:", etiColorFondo, "etiColorFondo", btnColorFondo, "btnColorFondo", true);
    fila(1, "Color de texto:", etiColorTexto, "etiColorTexto", btnColorTexto, "btnColorTexto", false);
    grid->addWidget(diseño, int(bdCampo.size()) + 1, 0, 1, 2);
}

void frmSalones::construye_mesas()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    toolMesas = new QToolBar(hoja);
    toolMesas->setObjectName(QStringLiteral("toolMesas"));
    toolMesas->setToolButtonStyle(Qt::ToolButtonIconOnly);
    const auto boton = [&](const char* clave, const char* ayuda, const char* icono) {
        QAction* a = toolMesas->addAction(QString::fromUtf8(ayuda));
        a->setObjectName(QString::fromUtf8(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        setThemeIcon(a, QString::fromUtf8(icono), QString::fromUtf8(ayuda));
    };
    boton("actualizar", "Actualizar (F5)", "view-refresh");
    boton("ver", "Ver Documento (F6)", "document-open");
    toolMesas->addSeparator();
    boton("imprimir", "Imprimir  (F8)", "document-print");
    boton("imprimir seleccion", "Imprimir Selección (F9)", "document-print-preview");
    connect(toolMesas, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const QString clave = a->objectName();
        if (clave == u"actualizar")
            carga_mesas_salon();
        else if (clave == u"ver")
            abre_ficha_mesa();
        else if (clave == u"imprimir")
            imprime_mesas_salon(false);
        else if (clave == u"imprimir seleccion")
            imprime_mesas_salon(true);
    });
    v->addWidget(toolMesas);
    lvMesas = new QTreeWidget(hoja);
    lvMesas->setObjectName(QStringLiteral("lvMesas"));
    lvMesas->setRootIsDecorated(false);
    lvMesas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvMesas->setHeaderLabels({ QStringLiteral("Codigo"), QStringLiteral("Nombre"), QStringLiteral("Ubicacion"),
        QStringLiteral("Precios") });
    const int anchos[] = { 1500, 2300, 1500, 1200 };
    for (int c = 0; c < 4; ++c)
        lvMesas->setColumnWidth(c, twipsToPixels(anchos[c]));
    connect(lvMesas, &QTreeWidget::itemDoubleClicked, this, [this] { abre_ficha_mesa(); });
    connect(lvMesas->header(), &QHeaderView::sectionClicked, this, [this](int c) { ordena_lista_por_columna(lvMesas, c); });
    v->addWidget(lvMesas);
    tabFichero->insertTab(1, hoja, QStringLiteral("&Mesas"));
}

void frmSalones::carga_mesas_salon()
{
    salones().carga_mesas_salon();
    lvMesas->setFocus();
}

void frmSalones::abre_ficha_mesa()
{
    QTreeWidgetItem* i = lvMesas->currentItem();
    salones().abre_ficha_mesa(i ? lvMesas->indexOfTopLevelItem(i) : -1);
}

void frmSalones::imprime_mesas_salon(bool solo_seleccionadas)
{
    if (!hay_impresion_listas())
        return;
    imprime_lista(*lvMesas, salones().titulo_mesas(), solo_seleccionadas, QString(), QString(), QString(), QString(),
        true, true, true);
}

void frmSalones::refresca_extras()
{
    frmFichaCifrasMaestra::refresca_extras();
    const LogicaSalones& l = salones();
    salones_pinta(etiColorFondo, l.color_fondo());
    salones_pinta(etiColorTexto, l.color_texto());
    const bool activos = l.controles_habilitados();
    toolMesas->setEnabled(activos);
    lvMesas->setEnabled(activos);
    for (QAction* a : toolMesas->actions())
        if (a->objectName().startsWith(u"imprimir"))
            a->setEnabled(hay_impresion_listas());
    if (m_versionMesas != l.version_mesas()) {
        m_versionMesas = l.version_mesas();
        lvMesas->clear();
        for (const auto& f : l.mesas())
            new QTreeWidgetItem(lvMesas, QStringList { f.codigo, f.nombre, f.ubicacion, f.precios });
        if (lvMesas->topLevelItemCount() > 0)
            lvMesas->setCurrentItem(lvMesas->topLevelItem(0));
    }
    for (int t = 1; t < tabFichero->count(); ++t)
        tabFichero->setTabEnabled(t, l.pestañas_activas());
}

bool frmSalones::eventFilter(QObject* o, QEvent* e)
{
    // The keys of the tabs follow this file's order: tables, statistics,
    // monthly totals.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const int pestaña = tabFichero->currentIndex();
        if (k->modifiers() == Qt::NoModifier) {
            switch (k->key()) {
            case Qt::Key_F5:
                if (pestaña == 1)
                    carga_mesas_salon();
                else if (pestaña == 2)
                    calcula_estadisticas();
                else if (pestaña == 3)
                    calcula_acumulados();
                return pestaña >= 1 || frmFichaCifrasMaestra::eventFilter(o, e);
            case Qt::Key_F6:
                if (pestaña == 1) {
                    abre_ficha_mesa();
                    return true;
                }
                return frmFichaCifrasMaestra::eventFilter(o, e);
            case Qt::Key_F8:
            case Qt::Key_F9: {
                const bool seleccion = k->key() == Qt::Key_F9;
                if (pestaña == 1)
                    imprime_mesas_salon(seleccion);
                else if (pestaña == 2)
                    imprime_estadisticas(seleccion);
                else if (pestaña == 3)
                    imprime_acumulados(seleccion);
                else
                    return frmFichaCifrasMaestra::eventFilter(o, e);
                return true;
            }
            case Qt::Key_F2:
            case Qt::Key_F3:
                if (pestaña == 3)
                    muestra_tabla_acumulados(k->key() == Qt::Key_F2);
                return true;
            default:
                break;
            }
        }
    }
    return frmFichaCifrasMaestra::eventFilter(o, e);
}

} // namespace vq::maestros
