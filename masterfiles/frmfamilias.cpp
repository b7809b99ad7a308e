#include "masterfiles/frmfamilias.h"

#include "core/mdlglobal.h"
#include "core/sistema.h"
#include "forms/impresioninformes.h"
#include "masterfiles/botonpreview.h"
#include "masterfiles/familias.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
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
    : frmFichaRegistro(new LogicaFamilias, parent)
{
    QGridLayout* g = general();
    QWidget* panel = g->parentWidget();
    int fila = g->rowCount();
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
    g->addWidget(ImagenFamilia, 0, 3, 4, 1);

    // The family's articles: filled with F5, opened with F6 or a double click.
    lvArticulos = new QTreeWidget(panel);
    lvArticulos->setObjectName(QStringLiteral("lvArticulos"));
    lvArticulos->setRootIsDecorated(false);
    lvArticulos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvArticulos->setHeaderLabels({ QStringLiteral("Referencia"), QStringLiteral("Descripción") });
    lvArticulos->setColumnWidth(0, 1800 / 15);
    lvArticulos->setColumnWidth(1, 4000 / 15);
    lvArticulos->setSortingEnabled(true);
    connect(lvArticulos, &QTreeWidget::itemDoubleClicked, this, [this] { abre_seleccionado(); });
    g->addWidget(lvArticulos, fila++, 0, 1, 4);
    construye_y_carga();
}

LogicaFamilias& frmFamilias::familias() const { return static_cast<LogicaFamilias&>(logica()); }

void frmFamilias::refresca_extras()
{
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
    {
        const QSignalBlocker b(comFuente);
        comFuente->setCurrentText(l.fuente());
    }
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
    a.imagen = imagen_boton(l.texto(LogicaFamilias::ArchivoImagen));
    ImagenFamilia->setPixmap(QPixmap::fromImage(dibuja_boton(a, ImagenFamilia->width(), ImagenFamilia->height())));

    lvArticulos->setSortingEnabled(false);
    lvArticulos->clear();
    for (const ArticuloFamilia& f : l.articulos())
        new QTreeWidgetItem(lvArticulos, { f.referencia, f.descripcion });
    lvArticulos->setSortingEnabled(true);
    lvArticulos->setEnabled(activos);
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
    switch (e->key()) {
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
        frmFichaRegistro::keyPressEvent(e);
        return;
    }
    e->accept();
}

} // namespace vq::maestros
