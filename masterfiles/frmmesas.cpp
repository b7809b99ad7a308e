/*
 * Shows and edits the record of a table, with tabs for statistics, monthly totals and documents.
 * The window holds widgets only: the base window's requests are forwarded to the logic object,
 * which keeps the figures and version counters. State returns by two paths, refresca_extras for
 * the record's own controls and refresca_pestañas for the figure tabs. Each path compares a
 * version counter with the last one it showed, so costly or user-edited parts are rewritten only
 * when they changed. The general tab must be built before the first refresh, which uses its
 * widgets without testing for null.
 */
#include "masterfiles/frmmesas.h"

#include "core/estado.h"
#include "core/formato.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/impresioninformes.h"
#include "forms/mensajeestado.h"
#include "masterfiles/mesas.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vq::maestros {

frmMesas::frmMesas(QWidget* parent)
    : frmFichaCifras(new LogicaMesas, parent)
{
    AjustesCifras a;
    a.caja_notas = LogicaMesas::Observaciones;
    // These three columns must stay in the order in which refresca_pestañas builds its rows:
    // month, count, amount.
    a.columnas_acumulados = { QStringLiteral("Mes y Año"), QStringLiteral("Nº Tickets"), QStringLiteral("Importe Tickets") };
    a.series_acumulados = { QStringLiteral("Tickets de Venta") };
    a.tipos_documentos = LogicaMesas::tipos_documentos();
    a.clave_abrir = "ver";
    a.rotulo_abrir = "Ver Documento";
    a.ayuda_abrir = "Ver Documento (F6)";
    // The settings are complete before this call, and the print bars it is given time to create
    // are used just below.
    construye_cifras(a);
    construye_general();
    // The tooltips of this file's print buttons.
    for (const auto& [barra, clave, ayuda] : { std::tuple { toolAcumulados, "imprimir seleccion", "Imprimir Selección (F9)" },
             std::tuple { toolDocumentos, "imprimir", "Imprimir  (F8)" },
             std::tuple { toolDocumentos, "imprimir seleccion", "Imprimir Selección (F9)" } })
        for (QAction* accion : barra->actions())
            if (accion->objectName() == QString::fromUtf8(clave))
                accion->setToolTip(QString::fromUtf8(ayuda));
    pon_marcadores_moneda({}, {}, {});
    // Connected before the load so that a change signalled during it is not missed. The explicit
    // call after the load fills the tabs if no signal came; if one did, the version already
    // matches and only the selected sums are written again.
    connect(&mesas(), &LogicaMesas::pestanas_cambiadas, this, [this] { refresca_pestañas(); });
    construye_y_carga();
    refresca_pestañas();
}

// The cast holds because the constructor passes a LogicaMesas to the base.
LogicaMesas& frmMesas::mesas() const { return static_cast<LogicaMesas&>(logica()); }

void frmMesas::construye_general()
{
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    // Boxes take the grid row of their own index, so the box count is the first free row. The
    // price level goes there and the pictures one row below.
    const int fila = int(bdCampo.size());
    auto* etiPrecios = new QLabel(QStringLiteral("Tarifa de Precios:"), panel);
    comPrecios = new QComboBox(panel);
    comPrecios->setObjectName(QStringLiteral("comPrecios"));
    comPrecios->addItems(LogicaMesas::tarifas());
    grid->addWidget(etiPrecios, fila, 0);
    grid->addWidget(comPrecios, fila, 1);
    // activated fires only when the user picks an entry, so setting the index in refresca_extras
    // does not come back as a choice.
    connect(comPrecios, &QComboBox::activated, this, [this](int i) { mesas().comPrecios_Click(i); });

    // The room: its name beside the box, the search button, the hint timer.
    etiNombreSalon = new QLabel(panel);
    etiNombreSalon->setObjectName(QStringLiteral("etiNombre_7"));
    btnBuscarSalon = boton_imagen_tema(panel, QStringLiteral("btnBuscar_7"), "edit-find", "Busca un salón");
    grid->addWidget(btnBuscarSalon, LogicaMesas::Salon, 2);
    grid->addWidget(etiNombreSalon, LogicaMesas::Salon, 3);
    connect(btnBuscarSalon, &QPushButton::clicked, this, [this] { busca_salon(); });
    timerBuscar = new QTimer(this);
    timerBuscar->setObjectName(QStringLiteral("timerBuscar_7"));
    // A repeating timer: the F4 hint is rewritten every 250 ms from the moment the room box gets
    // the focus until al_salir_campo stops it.
    timerBuscar->setInterval(250);
    connect(timerBuscar, &QTimer::timeout, this, [] { escribe_mensaje_estado(QStringLiteral("  F4 Buscar Salón ")); });

    // The two pictures: preview and the choose, edit and clear buttons.
    const int lado = twipsToPixels(990);
    for (size_t k = 0; k < 2; ++k) {
        // Index 0 is the free picture and 1 the occupied one. caja is the index of the box
        // belonging to that picture, and the button handlers below capture it by value, so each
        // button keeps its own.
        const int caja = k == 0 ? LogicaMesas::ImagenLibre : LogicaMesas::ImagenOcupada;
        auto* vista = new QLabel(panel);
        vista->setObjectName(k == 0 ? QStringLiteral("ImagenPuesto") : QStringLiteral("ImagenPuestoOcupado"));
        vista->setFixedSize(lado, lado);
        // The image is stretched to the fixed square, whatever its proportions.
        vista->setScaledContents(true);
        vista->setFrameShape(QFrame::Box);
        vista->setToolTip(QStringLiteral("Vista previa de la imagen de la mesa"));
        // A QLabel has no clicked signal; through the filter, a click on the preview reaches
        // eventFilter and acts like the open button.
        vista->installEventFilter(this);
        (k == 0 ? ImagenPuesto : ImagenPuestoOcupado) = vista;
        const QString i = QString::number(caja);
        btnAbrir[k] = boton_imagen_tema(panel, QStringLiteral("btnAbrir_") + i, "document-open", "Busca un archivo de imagen");
        btnEditar[k] = boton_imagen_tema(panel, QStringLiteral("btnEditar_") + i, "document-edit", "Edita el archivo de imagen");
        btnBorrar[k] = boton_imagen_tema(panel, QStringLiteral("btnBorrar_") + i, "edit-delete", "Elimina el archivo de imagen");
        auto* botones = new QHBoxLayout;
        botones->addWidget(btnAbrir[k]);
        botones->addWidget(btnEditar[k]);
        botones->addWidget(btnBorrar[k]);
        auto* columna = new QVBoxLayout;
        columna->addWidget(new QLabel(k == 0 ? QStringLiteral("Libre") : QStringLiteral("Ocupado"), panel));
        columna->addWidget(vista);
        columna->addLayout(botones);
        grid->addLayout(columna, fila + 1, 1 + int(k));
        // The picture's box is widened to columns 1 to 3 of its row.
        grid->addWidget(bdCampo[size_t(caja)], caja, 1, 1, 3);
        connect(btnAbrir[k], &QPushButton::clicked, this, [this, caja] { mesas().btnAbrir_Click(caja); });
        connect(btnEditar[k], &QPushButton::clicked, this, [this, caja] { mesas().btnEditar_Click(caja); });
        connect(btnBorrar[k], &QPushButton::clicked, this, [this, caja] { mesas().btnBorrar_Click(caja); });
    }

    // Enter and Tab: code, name, location, price level, persons, room, free
    // picture, notes, occupied picture.
    QWidget* orden[] = { bdCampo[LogicaMesas::Codigo], bdCampo[LogicaMesas::Nombre], bdCampo[LogicaMesas::Ubicacion],
        comPrecios, bdCampo[LogicaMesas::Personas], bdCampo[LogicaMesas::Salon], bdCampo[LogicaMesas::ImagenLibre],
        texObservaciones, bdCampo[LogicaMesas::ImagenOcupada] };
    // Links neighbours in the array, starting at 1 so that k - 1 is valid: nine widgets give eight
    // links, from (0, 1) to (7, 8).
    for (size_t k = 1; k < std::size(orden); ++k)
        setTabOrder(orden[k - 1], orden[k]);
}

// The chart: one point per month row of the list, never "Suma" nor "Media
// Mensual"; its value the exact amount of the month.
void frmMesas::comAcumulados1_Click()
{
    const AcumuladosMesa& a = mesas().acumulados();
    QStringList meses;
    QList<double> valores;
    // The bound is meses() and not the size of filas, which relies on the month rows coming first.
    // With three months followed by the two summary rows, only rows 0 to 2 are drawn.
    for (int k = 0; k < a.meses(); ++k) {
        meses << a.filas[k].mes;
        valores << a.filas[k].valor.toDouble();
    }
    dibuja_grafico(meses, valores);
}

void frmMesas::abre_documento_lista()
{
    if (lvDocumentos->topLevelItemCount() == 0)
        return;
    // Each document row carries its index into documentos().filas in the UserRole data of column
    // 0, so the row's place on screen doesn't matter. Without a current row, -1 is passed.
    QTreeWidgetItem* i = lvDocumentos->currentItem();
    mesas().abre_documento(i ? i->data(0, Qt::UserRole).toInt() : -1);
}

void frmMesas::calcula_totales_documentos()
{
    // Passes the indexes of all selected rows, an empty list when nothing is selected; the logic
    // then supplies the sum that refresca_pestañas shows.
    QList<int> filas;
    for (QTreeWidgetItem* i : lvDocumentos->selectedItems())
        filas << i->data(0, Qt::UserRole).toInt();
    mesas().selecciona_documentos(filas);
}

void frmMesas::busca_salon()
{
    abre_buscador(bdCampo[LogicaMesas::Salon], etiNombreSalon, QStringLiteral("Salones"), QStringLiteral("Codigo"),
        QStringLiteral("Nombre"), true, QString(), false, false);
}

// From here on, the base window's hooks are answered by the logic object. The window keeps no copy
// of dates, filters or titles.
bool frmMesas::pestañas_activas() const { return mesas().pestañas_activas(); }
// Of the date check boxes, the one with index 1 decides for the statistics.
bool frmMesas::fecha_estadisticas() const { return mesas().fecha_marcada(1); }
void frmMesas::chkFecha_Click(int indice, bool marcado) { mesas().chkFecha_Click(indice, marcado); }
void frmMesas::chkIncluir_Click(int indice, bool marcado) { mesas().chkIncluir_Click(indice, marcado); }
void frmMesas::texFecha_Change(int indice, const QString& texto) { mesas().texFecha_Change(indice, texto); }
void frmMesas::comTipDocumentos_Click(int indice) { mesas().comTipDocumentos_Click(indice); }
void frmMesas::calcula_estadisticas() { mesas().calcula_estadisticas(); }
void frmMesas::calcula_acumulados() { mesas().calcula_acumulados(); }
void frmMesas::actualiza_documentos() { mesas().actualiza_documentos(); }
QString frmMesas::titulo_estadisticas() const { return mesas().titulo_estadisticas(); }
QString frmMesas::subtitulo_estadisticas() const { return mesas().subtitulo_estadisticas(); }
QString frmMesas::titulo_acumulados() const { return mesas().titulo_acumulados(); }
QString frmMesas::titulo_documentos() const { return mesas().titulo_documentos(); }
QString frmMesas::subtitulo_documentos() const { return mesas().subtitulo_documentos(); }

void frmMesas::refresca_extras()
{
    // The base part is refreshed first, then this window's own controls.
    frmFichaCifras::refresca_extras();
    const LogicaMesas& l = mesas();
    const bool activos = l.controles_habilitados();
    {
        // Blocked so that putting the record's price level into the combo sends no change signals.
        const QSignalBlocker b(comPrecios);
        comPrecios->setCurrentIndex(l.tarifa());
        comPrecios->setEnabled(activos);
    }
    // Both previews are set on each refresh. A null image gives a null pixmap, which empties the
    // preview.
    ImagenPuesto->setPixmap(QPixmap::fromImage(l.vista(LogicaMesas::ImagenLibre)));
    ImagenPuestoOcupado->setPixmap(QPixmap::fromImage(l.vista(LogicaMesas::ImagenOcupada)));
    for (size_t k = 0; k < 2; ++k)
        for (QPushButton* b : { btnAbrir[k], btnEditar[k], btnBorrar[k] })
            b->setEnabled(activos);
    btnBuscarSalon->setEnabled(activos);
    etiNombreSalon->setEnabled(activos);
    // The room's name follows the record shown; the leave check of the box
    // writes it while the record is edited.
    if (m_versionRegistro != l.version_registro()) {
        // The counter starts at -1. While the version stays the same, a refresh leaves the label
        // alone; writing it each time would replace the name just looked up by al_salir_campo with
        // the one held by the logic.
        m_versionRegistro = l.version_registro();
        etiNombreSalon->setText(l.nombre_salon());
    }
}

void frmMesas::refresca_pestañas()
{
    const LogicaMesas& l = mesas();
    // With an unchanged version the lists stay as they are, which also keeps the user's selection.
    // Rebuilding them here would reset it to the first row while the user is selecting.
    if (m_versionPestañas == l.version_pestañas()) {
        // Only the selected sum changed.
        etiNombreTotal[1]->setText(l.suma_seleccion());
        etiEuroTotal[1]->setText(l.suma_seleccion_otra());
        return;
    }
    m_versionPestañas = l.version_pestañas();
    lvEstadisticas->clear();
    for (const FilaEstadisticaMesa& f : l.estadisticas()) {
        // An item built with the tree as its parent is appended to it and owned by it, so clear()
        // deletes it.
        auto* i = new QTreeWidgetItem(lvEstadisticas, QStringList { f.concepto, f.valor });
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    QVector<QStringList> meses;
    for (const FilaAcumuladoMesa& f : l.acumulados().filas)
        meses.push_back({ f.mes, f.cuenta, f.importe });
    pon_filas_acumulados(meses);

    const DocumentosMesa& d = l.documentos();
    // Lasts until the end of the function: clearing the list and selecting its first row would
    // otherwise emit selection signals in the middle of the refill.
    const QSignalBlocker b(lvDocumentos);
    lvDocumentos->clear();
    QStringList columnas { QStringLiteral("Documento"), QStringLiteral("Numero"), QStringLiteral("Fecha"),
        QStringLiteral("Importe") };
    // The company column exists only with con_empresa. The same test adds the cell to each row
    // below, so headings and cells keep the same count.
    if (d.con_empresa)
        columnas << QStringLiteral("Empresa");
    lvDocumentos->setColumnCount(int(columnas.size()));
    lvDocumentos->setHeaderLabels(columnas);
    // Widths in twips, one per possible column; the fifth is used only with the company column.
    // The amount column is wider with MonedaDual, 2100 against 1100.
    const int anchos[] = { 1800, 850, 1050, estado().MonedaDual ? 2100 : 1100, 3000 };
    for (int c = 0; c < columnas.size(); ++c)
        lvDocumentos->setColumnWidth(c, twipsToPixels(anchos[c]));
    for (int k = 0; k < d.filas.size(); ++k) {
        const FilaDocumentoMesa& f = d.filas[k];
        QStringList celdas { f.documento, f.numero, f.fecha, f.importe };
        if (d.con_empresa)
            celdas << f.empresa;
        auto* i = new QTreeWidgetItem(lvDocumentos, celdas);
        // This index is what abre_documento_lista and calcula_totales_documentos read back.
        i->setData(0, Qt::UserRole, k);
        i->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        i->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // The first document starts out current and selected.
        if (k == 0) {
            lvDocumentos->setCurrentItem(i);
            i->setSelected(true);
        }
    }
    // An empty result shows "[Ninguno]" only after the documents were loaded; before that the list
    // stays blank, and so do the total labels below.
    if (d.cargado && d.filas.isEmpty())
        new QTreeWidgetItem(lvDocumentos, QStringList { QStringLiteral("[Ninguno]") });
    LabelSuma[0]->setText(l.rotulo_suma());
    LabelSuma[1]->setText(l.rotulo_suma_seleccion());
    etiNombreTotal[0]->setText(d.cargado ? texto_suma(d.suma) : QString());
    etiEuroTotal[0]->setText(d.cargado ? texto_suma_otra_moneda(d.suma) : QString());
    etiNombreTotal[1]->setText(l.suma_seleccion());
    etiEuroTotal[1]->setText(l.suma_seleccion_otra());
}

void frmMesas::al_salir_campo(int i)
{
    if (i == LogicaMesas::Salon) {
        // The timer stops before the message is cleared, or its next tick would bring the hint
        // back. Both come before the check, so the hint is gone even if the check fails.
        timerBuscar->stop();
        borra_mensaje_estado();
        valida_codigo_tabla(bdCampo[LogicaMesas::Salon], etiNombreSalon, QStringLiteral("Salones"), QStringLiteral("Nombre"));
    } else if (i == LogicaMesas::ImagenLibre || i == LogicaMesas::ImagenOcupada) {
        mesas().sale_imagen(i);
    }
}

bool frmMesas::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Only a plain F4 is taken. Alt+F4 carries a modifier, so it passes on and can still close
        // the window.
        if (k->key() == Qt::Key_F4 && k->modifiers() == Qt::NoModifier && o == bdCampo[LogicaMesas::Salon]) {
            busca_salon();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // Only starts the hint; the event goes on to the base filter below, so the box takes the
        // focus as usual.
        if (o == bdCampo[LogicaMesas::Salon])
            timerBuscar->start();
        break;
    case QEvent::MouseButtonRelease:
        if (o == ImagenPuesto || o == ImagenPuestoOcupado)
            mesas().btnAbrir_Click(o == ImagenPuesto ? LogicaMesas::ImagenLibre : LogicaMesas::ImagenOcupada);
        break;
    default:
        break;
    }
    // Whatever was not consumed above, focus and mouse events included, continues to the base
    // window.
    return frmFichaCifras::eventFilter(o, e);
}

} // namespace vq::maestros
