/*
 * Builds the tills window on the shared figures form. The constructor describes the tabs in an
 * AjustesCifras, has the base build them, adds the second-currency balance, connects the logic's
 * signals and loads last. The tab overrides forward to LogicaCajas, which holds the state, and
 * refresca_extras copies that state back to the controls.
 */
#include "cashclosing/frmcajas.h"

#include "cashclosing/cajas.h"
#include "core/estado.h"
#include "platform/twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace vq::caja {

frmcajas::frmcajas(QWidget* parent)
    : frmFichaCifras(new LogicaCajas, parent)
{
    LogicaCajas& l = cajas();
    const bool modo_b = estado().ModoB;
    AjustesCifras a;
    a.caja_notas = LogicaCajas::Observaciones;
    a.columnas_acumulados = LogicaCajas::columnas_acumulados(modo_b);
    for (const auto& s : LogicaCajas::series_acumulados(modo_b))
        a.series_acumulados << s.item;
    a.tipos_documentos = LogicaCajas::tipos_documentos(modo_b);
    a.clave_abrir = "ver";
    a.rotulo_abrir = "Ver Documento";
    a.ayuda_abrir = "Ver Documento (F6)";
    // Everything set in the settings above is handed over here, so a new setting belongs before
    // this line.
    construye_cifras(a);

    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    bdCampo[LogicaCajas::SaldoInicial]->setAlignment(Qt::AlignRight);
    // The balance in the other currency, with its picture.
    etiEuro4 = new QLabel(panel);
    etiEuro4->setObjectName(QStringLiteral("etiEuro_4"));
    picEuro4 = new QLabel(panel);
    picEuro4->setObjectName(QStringLiteral("picEuro_4"));
    picPts4 = new QLabel(panel);
    picPts4->setObjectName(QStringLiteral("picPts_4"));
    grid->addWidget(etiEuro4, LogicaCajas::SaldoInicial, 2);
    // Both pictures share one grid cell, so they would overlap if shown together;
    // pon_marcadores_moneda receives them in separate lists.
    grid->addWidget(picEuro4, LogicaCajas::SaldoInicial, 3);
    grid->addWidget(picPts4, LogicaCajas::SaldoInicial, 3);
    setTabOrder(bdCampo[LogicaCajas::Codigo], bdCampo[LogicaCajas::Nombre]);
    setTabOrder(bdCampo[LogicaCajas::Nombre], bdCampo[LogicaCajas::SaldoInicial]);
    setTabOrder(bdCampo[LogicaCajas::SaldoInicial], bdCampo[LogicaCajas::Ubicacion]);
    setTabOrder(bdCampo[LogicaCajas::Ubicacion], texObservaciones);
    pon_marcadores_moneda({ picEuro4 }, { picPts4 }, { etiEuro4 });

    connect(&l, &LogicaCajas::pide_limpiar_acumulados, this, [this] { limpia_acumulados(); });
    connect(&l, &LogicaCajas::pide_limpiar_documentos, this, [this] { limpia_documentos(); });
    connect(&l, &LogicaCajas::estadisticas_calculadas, this, [this] { lvEstadisticas->setFocus(); });

    // A virtual call from a constructor runs this class's version, even when a derived class
    // overrides it.
    configura_documentos();
    pon_rotulos_documentos();
    // Loading comes last so that a signal the logic emits meanwhile already finds its connection.
    construye_y_carga();
}

// The cast is unchecked: it holds because the constructor gives the base a LogicaCajas and nothing
// else.
LogicaCajas& frmcajas::cajas() const { return static_cast<LogicaCajas&>(logica()); }

bool frmcajas::pestañas_activas() const { return cajas().pestañas_activas(); }
bool frmcajas::fecha_estadisticas() const { return cajas().fecha_estadisticas(); }
void frmcajas::chkFecha_Click(int indice, bool marcado) { cajas().chkFecha_Click(indice, marcado); }
void frmcajas::chkIncluir_Click(int indice, bool marcado) { cajas().chkIncluir_Click(indice, marcado); }
void frmcajas::texFecha_Change(int indice, const QString& texto) { cajas().texFecha_Change(indice, texto); }
void frmcajas::calcula_estadisticas() { cajas().calcula_estadisticas(); }
QString frmcajas::titulo_estadisticas() const { return cajas().titulo_estadisticas(); }
QString frmcajas::subtitulo_estadisticas() const { return cajas().subtitulo_estadisticas(); }
QString frmcajas::titulo_acumulados() const { return cajas().titulo_acumulados(); }

void frmcajas::refresca_extras()
{
    frmFichaCifras::refresca_extras();
    const LogicaCajas& l = cajas();
    etiEuro4->setText(l.etiEuro());
    etiEuro4->setEnabled(l.controles_habilitados());
    // The list is rebuilt when the version differs from the one last drawn, so an ordinary refresh
    // keeps its rows and selection. The stored version starts at -1, so version 0 is drawn too.
    if (m_versionEstadisticas != l.version_estadisticas()) {
        m_versionEstadisticas = l.version_estadisticas();
        lvEstadisticas->clear();
        const auto& filas = l.estadisticas();
        // The limit is strict: 16 rows set the width, 15 leave the column as it was.
        if (filas.size() > 15)
            lvEstadisticas->setColumnWidth(0, twipsToPixels(2300));
        for (const FilaEstadisticaCaja& f : filas) {
            auto* item = new QTreeWidgetItem(lvEstadisticas, QStringList { f.concepto, f.valor });
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// Leaving the opening balance is the one case handled here; other fields pass without effect.
void frmcajas::al_salir_campo(int i)
{
    if (i == LogicaCajas::SaldoInicial)
        cajas().sale_saldo();
}

} // namespace vq::caja
