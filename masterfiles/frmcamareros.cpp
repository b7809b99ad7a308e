#include "masterfiles/frmcamareros.h"
#include "forms/imagenes.h"

#include "controls/briskobutton.h"
#include "core/estado.h"
#include "devices/puertoserie.h"
#include "core/errores.h"
#include "forms/formularios.h"
#include "forms/mensajeestado.h"
#include "masterfiles/camareros.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace vq::maestros {

namespace {

    controls::BriskoButton* camareros_boton_plano(QWidget* padre, const char* nombre, const char* texto)
    {
        auto* b = new controls::BriskoButton(padre);
        b->setObjectName(QString::fromUtf8(nombre));
        b->setCaption(QString::fromUtf8(texto));
        b->setMinimumSize(twipsToPixels(1800), twipsToPixels(450));
        return b;
    }
} // namespace

frmCamareros::frmCamareros(QWidget* parent, std::unique_ptr<PuertoSerie> puerto)
    : frmFichaCifrasMaestra(FichaCifras::Camarero, new LogicaCamareros(std::move(puerto)), parent)
{
    AjustesCifras a = ajustes_cifras();
    a.caja_notas = LogicaCamareros::Observaciones;
    construye_cifras(a);
    termina_cifras();
    // The documents toolbar shows its pictures only.
    toolDocumentos->setToolButtonStyle(Qt::ToolButtonIconOnly);
    construye_general();
    construye_permisos();

    // "Plantilla" stands before "duplicar" on the toolbar.
    auto* plantilla = new QAction(QStringLiteral("Plantilla"), toolFichero);
    plantilla->setObjectName(QStringLiteral("Plantilla"));
    plantilla->setToolTip(QStringLiteral("Plantilla Documentos"));
    setThemeIcon(plantilla, QStringLiteral("x-office-document"), QStringLiteral("Plantilla"));
    toolFichero->insertAction(accion(QStringLiteral("duplicar")), plantilla);
    connect(plantilla, &QAction::hovered, this, [] { borra_mensaje_estado(); });
    connect(plantilla, &QAction::triggered, this, [this] { camareros().PlantillaDocumento(); });

    timerLector = new QTimer(this);
    timerLector->setObjectName(QStringLiteral("MSComm1"));
    timerLector->setInterval(50);
    connect(timerLector, &QTimer::timeout, this, [this] { camareros().MSComm1_OnComm(); });

    pon_marcadores_moneda({}, {}, {});
    construye_y_carga();
    if (logica().cargada()) {
        try {
            camareros().abre_lector();
        } catch (const std::exception& e) {
            muestra_error(e);
        }
        if (camareros().lector().abierto())
            timerLector->start();
    }
}

LogicaCamareros& frmCamareros::camareros() const { return static_cast<LogicaCamareros&>(logica()); }

void frmCamareros::construye_general()
{
    QGridLayout* grid = general();
    QWidget* panel = grid->parentWidget();
    // Boxes 14 and 31 to 47 do not exist on this form.
    for (int i = 0; i < int(bdCampo.size()); ++i)
        if (logica().descripcion().campos[size_t(i)].columna.isEmpty()) {
            bdCampo[size_t(i)]->hide();
            etiCampo[size_t(i)]->hide();
        }
    bdCampo[LogicaCamareros::Tarjeta]->setReadOnly(true);
    bdCampo[LogicaCamareros::CodigoPostal]->setAlignment(Qt::AlignRight);
    bdCampo[LogicaCamareros::CodigoPostalBanco]->setAlignment(Qt::AlignRight);

    const int fila = int(bdCampo.size()) + 1;
    etiEuro16 = new QLabel(panel);
    etiEuro16->setObjectName(QStringLiteral("etiEuro_16"));
    grid->addWidget(etiEuro16, LogicaCamareros::PrecioHora, 2);
    etiEuro16->setVisible(estado().MonedaDual);

    ImagenCamarero = new QLabel(panel);
    ImagenCamarero->setObjectName(QStringLiteral("ImagenCamarero"));
    ImagenCamarero->setFixedSize(128, 128);
    ImagenCamarero->setScaledContents(true);
    ImagenCamarero->setFrameShape(QFrame::Box);
    ImagenCamarero->installEventFilter(this);
    btnAbrir = boton_imagen_tema(panel, QStringLiteral("btnAbrir_18"), "document-open", "Busca un archivo de imagen");
    btnEditar = boton_imagen_tema(panel, QStringLiteral("btnEditar_18"), "document-edit", "Edita el archivo de imagen");
    btnBorrar = boton_imagen_tema(panel, QStringLiteral("btnBorrar_18"), "edit-delete", "Elimina el archivo de imagen");
    connect(btnAbrir, &QPushButton::clicked, this, [this] { camareros().btnAbrir_Click(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { camareros().btnEditar_Click(); });
    connect(btnBorrar, &QPushButton::clicked, this, [this] { camareros().btnBorrar_Click(); });
    auto* botones = new QHBoxLayout;
    botones->addWidget(btnAbrir);
    botones->addWidget(btnEditar);
    botones->addWidget(btnBorrar);
    grid->addLayout(botones, LogicaCamareros::ArchivoImagen, 2);
    grid->addWidget(ImagenCamarero, fila, 1);

    chkNoMostrar = new QCheckBox(QStringLiteral("No Mostrar en TPV Táctil"), panel);
    chkNoMostrar->setObjectName(QStringLiteral("chkNoMostrar"));
    connect(chkNoMostrar, &QCheckBox::clicked, this, [this](bool m) { camareros().chkNoMostrar_Click(m); });
    grid->addWidget(chkNoMostrar, fila + 1, 1);

    auto* iban = camareros_boton_plano(panel, "cmdCalculoIban", "Calcular IBAN");
    connect(iban, &controls::BriskoButton::Click, this, [this] { camareros().cmdCalculoIban_Click(); });
    cmdCalculoIban = iban;
    grid->addWidget(iban, LogicaCamareros::IBAN, 2);
    auto* notas = camareros_boton_plano(panel, "btnAnotaciones", "Ano&taciones (F10)");
    connect(notas, &controls::BriskoButton::Click, this, [this] { camareros().btnAnotaciones_Click(); });
    btnAnotaciones = notas;
    grid->addWidget(notas, fila + 2, 1);
}

void frmCamareros::construye_permisos()
{
    auto* hoja = new QWidget(this);
    auto* v = new QVBoxLayout(hoja);
    const auto& permisos = LogicaCamareros::permisos();
    for (size_t k = 0; k < permisos.size(); ++k) {
        auto* c = new QCheckBox(QString::fromUtf8(permisos[k].rotulo), hoja);
        c->setObjectName(QString::fromUtf8(permisos[k].casilla));
        connect(c, &QCheckBox::clicked, this,
            [this, k](bool marcado) { camareros().clic_permiso(int(k), marcado ? 1 : 0); });
        v->addWidget(c);
        chkPermisos[k] = c;
    }
    auto* invertir = camareros_boton_plano(hoja, "cmdAsignar", "Invertir Permisos");
    connect(invertir, &controls::BriskoButton::Click, this, [this] { camareros().cmdAsignar_Click(); });
    cmdAsignar = invertir;
    v->addWidget(invertir, 0, Qt::AlignLeft);
    v->addStretch(1);
    tabFichero->addTab(hoja, QStringLiteral("&Permisos"));
}

void frmCamareros::refresca_extras()
{
    frmFichaCifrasMaestra::refresca_extras();
    const LogicaCamareros& l = camareros();
    for (size_t k = 0; k < chkPermisos.size(); ++k) {
        const QSignalBlocker b(chkPermisos[k]);
        chkPermisos[k]->setCheckState(l.permiso(int(k)) == 1 ? Qt::Checked
                : l.permiso(int(k)) == 2                       ? Qt::PartiallyChecked
                                                               : Qt::Unchecked);
    }
    {
        const QSignalBlocker b(chkNoMostrar);
        chkNoMostrar->setChecked(l.no_mostrar());
    }
    const bool activos = l.controles_habilitados();
    for (QWidget* w : { static_cast<QWidget*>(chkNoMostrar), static_cast<QWidget*>(ImagenCamarero),
             static_cast<QWidget*>(btnAbrir), static_cast<QWidget*>(btnEditar), static_cast<QWidget*>(btnBorrar),
             btnAnotaciones })
        w->setEnabled(activos);
    ImagenCamarero->setPixmap(QPixmap::fromImage(l.imagen()));
    if (etiEuro16->isVisible())
        etiEuro16->setText(l.precio_otra_moneda());
}

void frmCamareros::al_salir_campo(int i)
{
    if (i == LogicaCamareros::Antiguedad)
        valida_fecha_control(bdCampo[LogicaCamareros::Antiguedad]);
    else
        camareros().comprueba_al_salir(i);
}

bool frmCamareros::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == bdCampo[LogicaCamareros::Tarjeta] || o == bdCampo[LogicaCamareros::EMail]) {
            camareros().bdCampo_DblClick(o == bdCampo[LogicaCamareros::Tarjeta] ? LogicaCamareros::Tarjeta
                                                                               : LogicaCamareros::EMail);
            return true;
        }
        if (o == ImagenCamarero) {
            camareros().btnAbrir_Click();
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonRelease && o == ImagenCamarero && ImagenCamarero->isEnabled()) {
        camareros().btnAbrir_Click();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier) {
            camareros().btnAnotaciones_Click();
            return true;
        }
    }
    return frmFichaCifrasMaestra::eventFilter(o, e);
}

void frmCamareros::closeEvent(QCloseEvent* e)
{
    // The reader is closed before the question about unsaved changes; a
    // close that is cancelled leaves it closed.
    timerLector->stop();
    try {
        camareros().cierra_lector();
    } catch (const std::exception&) {
    }
    frmFichaCifrasMaestra::closeEvent(e);
}

} // namespace vq::maestros
