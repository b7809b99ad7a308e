#include "masterfiles/frmterceros.h"

#include "core/estado.h"
#include "devices/impresoras.h"
#include "forms/formularios.h"
#include "forms/imagenes.h"
#include "forms/mensajeestado.h"
#include "masterfiles/terceros.h"
#include "platform/twips.h"
#include "platform/ui/iconos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>

namespace vq::maestros {

namespace {
    using L = LogicaTerceros;
    // The boxes of each page of the party's own tabs, by frame; -1 the tax
    // combo, -2 the carriage combo, -3 the SMS box.
    struct Marco {
        const char* titulo;
        std::vector<int> cajas;
    };
    std::vector<std::vector<Marco>> paginas(bool clientes)
    {
        if (clientes)
            return {
                { { "", { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 } }, { "", { 14, 15, 16, 17, 18, 19, 51, -3 } } },
                { { "Facturación", { 20, 21, 22, -1, 45, 23, 24, 25, 26 } }, { "Datos Bancarios", { 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 48, 50, 49 } } },
                { { "Datos de Envío", { -2, 37, 38, 39, 40, 41 } }, { "Varios", { 42, 43, 44 } } },
            };
        return {
            { { "", { 17, 2, 3, 4, 5, 6, 7, 8 } }, { "", { 9, 10, 11, 12, 13, 14, 15, 16, 19 } } },
            { { "Facturación", { 21, 22, -1, 24, 25, 26 } }, { "Datos Bancarios", { 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 48 } } },
            { { "Datos de Envío", { -2, 37, 38, 39, 40, 41 } }, { "Varios", { 42, 43, 44 } } },
        };
    }
    const char* const kAvisosF4[] = { "  F4 Buscar Zona ", "  F4 Buscar Representante ", "  F4 Buscar Forma de Pago " };
}

frmTerceros::frmTerceros(LogicaTerceros* logica, QWidget* parent)
    : frmFichaCifrasMaestra(logica->clientes() ? FichaCifras::Cliente : FichaCifras::Proveedor, logica, parent)
{
    QGridLayout* cabecera = general();
    pestañasFicha = new QTabWidget(cabecera->parentWidget());
    pestañasFicha->setObjectName(QStringLiteral("tabFichero"));
    AjustesCifras cifras = ajustes_cifras();
    cifras.caja_notas = L::Observaciones;
    cifras.pestañas = pestañasFicha;
    construye_cifras(cifras);
    termina_cifras();
    construye_pestañas();
    cabecera->addWidget(pestañasFicha, 2, 0, 1, 4);

    // "Plantilla" stands before "duplicar" on the toolbar.
    auto* plantilla = new QAction(QStringLiteral("Plantilla"), toolFichero);
    plantilla->setObjectName(QStringLiteral("Plantilla"));
    plantilla->setToolTip(QStringLiteral("Plantilla Documentos"));
    setThemeIcon(plantilla, QStringLiteral("x-office-document"), QStringLiteral("Plantilla"));
    toolFichero->insertAction(accion(QStringLiteral("duplicar")), plantilla);
    connect(plantilla, &QAction::hovered, this, [] { borra_mensaje_estado(); });
    connect(plantilla, &QAction::triggered, this, [this] { terceros().PlantillaDocumento(); });
    // The card of the record shown: the printer button after "duplicar".
    auto* ficha = new QAction(QStringLiteral("Ficha"), toolFichero);
    ficha->setObjectName(QStringLiteral("imprimir ficha"));
    ficha->setToolTip(QStringLiteral("Imprimir Ficha"));
    setThemeIcon(ficha, QStringLiteral("document-print"), QStringLiteral("Ficha"));
    toolFichero->insertAction(accion(QStringLiteral("ayuda")), ficha);
    connect(ficha, &QAction::hovered, this, [] { borra_mensaje_estado(); });
    connect(ficha, &QAction::triggered, this, [this] { imprime_ficha(); });
}

LogicaTerceros& frmTerceros::terceros() const { return static_cast<LogicaTerceros&>(logica()); }

void frmTerceros::construye_pestañas()
{
    LogicaTerceros& l = terceros();
    const bool clientes = l.clientes();
    QGridLayout* cabecera = general();
    // Boxes that are none of this file's stay hidden.
    for (int i = 0; i < int(bdCampo.size()); ++i) {
        if (i == L::Codigo || i == L::RazonSocial)
            continue;
        cabecera->removeWidget(etiCampo[size_t(i)]);
        cabecera->removeWidget(i == L::Observaciones ? static_cast<QWidget*>(texObservaciones) : bdCampo[size_t(i)]);
        if (!l.caja_usada(i)) {
            etiCampo[size_t(i)]->hide();
            bdCampo[size_t(i)]->hide();
        }
    }
    const char* titulos[] = { "Datos &Generales", "Datos &Comerciales", "&Varios" };
    const auto pags = paginas(clientes);
    for (size_t p = 0; p < pags.size(); ++p) {
        auto* pagina = new QWidget;
        auto* rejilla = new QGridLayout(pagina);
        for (size_t m = 0; m < pags[p].size(); ++m) {
            const Marco& marco = pags[p][m];
            QWidget* contenedor = pagina;
            QGridLayout* g = rejilla;
            if (*marco.titulo) {
                auto* caja = new QGroupBox(QString::fromUtf8(marco.titulo), pagina);
                g = new QGridLayout(caja);
                rejilla->addWidget(caja, 0, int(m), Qt::AlignTop);
                contenedor = caja;
            } else {
                auto* hoja = new QWidget(pagina);
                g = new QGridLayout(hoja);
                g->setContentsMargins(0, 0, 0, 0);
                rejilla->addWidget(hoja, 0, int(m), Qt::AlignTop);
                contenedor = hoja;
            }
            int fila = 0;
            for (const int i : marco.cajas) {
                if (i == -1 || i == -2) {
                    auto* combo = new QComboBox(contenedor);
                    combo->setObjectName(i == -1 ? QStringLiteral("comImpuestos") : QStringLiteral("comPortes"));
                    combo->addItems(i == -1 ? L::impuestos_lista() : L::portes_lista());
                    g->addWidget(new QLabel(i == -1 ? QStringLiteral("Impuestos:") : QStringLiteral("Portes:"), contenedor), fila, 0);
                    g->addWidget(combo, fila++, 1);
                    if (i == -1) {
                        comImpuestos = combo;
                        connect(combo, &QComboBox::activated, this, [this](int k) { terceros().comImpuestos_Click(k); });
                    } else {
                        comPortes = combo;
                        combo->setProperty("Tag", QStringLiteral("PRIMERO2"));
                        connect(combo, &QComboBox::activated, this, [this](int k) { terceros().comPortes_Click(k); });
                    }
                    continue;
                }
                if (i == -3) {
                    cSMS = new QCheckBox(QStringLiteral("Enviar Publicidad por SMS:"), contenedor);
                    cSMS->setObjectName(QStringLiteral("cSMS"));
                    connect(cSMS, &QCheckBox::clicked, this, [this](bool v) { terceros().cSMS_Click(v); });
                    g->addWidget(cSMS, fila++, 1);
                    continue;
                }
                QWidget* caja = i == L::Observaciones ? static_cast<QWidget*>(texObservaciones) : bdCampo[size_t(i)];
                g->addWidget(etiCampo[size_t(i)], fila, 0);
                g->addWidget(caja, fila, 1);
                if (l.cajas_busqueda().contains(i)) {
                    auto* boton = boton_imagen_tema(contenedor, QStringLiteral("btnBuscar_%1").arg(i), "edit-find",
                        i == L::Zona ? "Busca una zona" : i == L::FormaPago ? "Busca una forma de pago" : "Busca un representante");
                    auto* nombre = new QLabel(contenedor);
                    nombre->setObjectName(QStringLiteral("etiNombre_%1").arg(i));
                    g->addWidget(boton, fila, 2);
                    g->addWidget(nombre, fila, 3);
                    btnBuscar[i] = boton;
                    etiNombre[i] = nombre;
                    connect(boton, &QPushButton::clicked, this, [this, i] { busca_codigo(i); });
                    auto* t = new QTimer(this);
                    t->setInterval(250);
                    const char* aviso = kAvisosF4[i == L::Zona ? 0 : i == L::Representante ? 1 : 2];
                    connect(t, &QTimer::timeout, this, [aviso] { escribe_mensaje_estado(QString::fromUtf8(aviso)); });
                    timerBuscar[i] = t;
                } else if (i == L::Riesgo) {
                    // The risk in the other currency, with that currency's picture.
                    etiEuroRiesgo = new QLabel(contenedor);
                    etiEuroRiesgo->setObjectName(QStringLiteral("etiEuro_43"));
                    picEuroRiesgo = new QLabel(contenedor);
                    picEuroRiesgo->setObjectName(QStringLiteral("picEuro_43"));
                    picPtsRiesgo = new QLabel(contenedor);
                    picPtsRiesgo->setObjectName(QStringLiteral("picPts_43"));
                    auto* otra = new QHBoxLayout;
                    otra->addWidget(picEuroRiesgo);
                    otra->addWidget(picPtsRiesgo);
                    otra->addWidget(etiEuroRiesgo, 1);
                    g->addLayout(otra, fila, 2, 1, 2);
                } else if (i == L::DescuentoPP) {
                    g->addWidget(new QLabel(QStringLiteral("%"), contenedor), fila, 2);
                } else if (i == L::IBAN) {
                    cmdCalculoIban = new QPushButton(QStringLiteral("Calcular IBAN"), contenedor);
                    cmdCalculoIban->setObjectName(QStringLiteral("cmdCalculoIban"));
                    connect(cmdCalculoIban, &QPushButton::clicked, this, [this] { terceros().cmdCalculoIban_Click(); });
                    g->addWidget(cmdCalculoIban, fila, 2, 1, 2);
                } else if (i == L::ArchivoImagen && clientes) {
                    auto* botones = new QHBoxLayout;
                    const std::pair<const char*, const char*> b[] = { { "document-open", "Busca un archivo de imagen" },
                        { "document-edit", "Edita el archivo de imagen" }, { "edit-delete", "Elimina el archivo de imagen" } };
                    const char* nombres[] = { "btnAbrir_18", "btnEditar_18", "btnBorrar_18" };
                    for (int k = 0; k < 3; ++k) {
                        auto* boton = boton_imagen_tema(contenedor, QString::fromUtf8(nombres[k]), b[k].first, b[k].second);
                        botones->addWidget(boton);
                        connect(boton, &QPushButton::clicked, this, [this, k] {
                            k == 0 ? terceros().btnAbrir_Click() : k == 1 ? terceros().btnEditar_Click() : terceros().btnBorrar_Click();
                        });
                    }
                    g->addLayout(botones, fila, 2, 1, 2);
                    ImagenCliente = new QLabel(contenedor);
                    ImagenCliente->setObjectName(QStringLiteral("ImagenCliente"));
                    ImagenCliente->setFixedSize(twipsToPixels(1500), twipsToPixels(1500));
                    ImagenCliente->setScaledContents(true);
                    ImagenCliente->setFrameShape(QFrame::Box);
                    ImagenCliente->setToolTip(QStringLiteral("Vista previa de la imagen del cliente"));
                    ImagenCliente->installEventFilter(this);
                    g->addWidget(ImagenCliente, fila + 1, 1, 3, 1, Qt::AlignLeft);
                    g->addWidget(new QLabel(QStringLiteral("(Elegir Imagen)"), contenedor), fila + 4, 1);
                    fila += 4;
                }
                ++fila;
            }
            g->setRowStretch(fila, 1);
        }
        rejilla->setRowStretch(1, 1);
        pestañasFicha->insertTab(int(p), pagina, QString::fromUtf8(titulos[p]));
    }
    bdCampo[size_t(clientes ? L::Tarifa : L::TablaDescuento)]->setProperty("Tag", QStringLiteral("PRIMERO1"));
    btnAnotaciones = new QPushButton(QStringLiteral("Ano&taciones (F10)"), cabecera->parentWidget());
    btnAnotaciones->setObjectName(QStringLiteral("btnAnotaciones"));
    connect(btnAnotaciones, &QPushButton::clicked, this, [this] { terceros().btnAnotaciones_Click(); });
    cabecera->addWidget(btnAnotaciones, int(bdCampo.size()) + 50, 2, Qt::AlignLeft);
    texObservaciones->setMaximumHeight(twipsToPixels(1100));
    pestañasFicha->setCurrentIndex(0);
    pon_marcadores_moneda({ picEuroRiesgo }, { picPtsRiesgo }, { etiEuroRiesgo });
}

bool frmTerceros::pestañas_activas() const
{
    return terceros().AltaRapida.isEmpty() && !terceros().AltaTPV;
}

void frmTerceros::busca_codigo(int caja)
{
    if (!etiNombre.contains(caja))
        return;
    abre_buscador(bdCampo[size_t(caja)], etiNombre[caja], terceros().tabla_busqueda(caja), QStringLiteral("Codigo"),
        QStringLiteral("Nombre"), true, QString(), false, false);
    terceros().pon_nombre(caja, etiNombre[caja]->text());
}

void frmTerceros::imprime_ficha() { terceros().imprime_ficha(objeto_impresora()); }

void frmTerceros::refresca_extras()
{
    frmFichaCifrasMaestra::refresca_extras();
    const LogicaTerceros& l = terceros();
    const bool activos = l.controles_habilitados();
    {
        const QSignalBlocker b1(comImpuestos), b2(comPortes);
        comImpuestos->setCurrentIndex(l.impuestos());
        comPortes->setCurrentIndex(l.portes());
        comImpuestos->setEnabled(activos);
        comPortes->setEnabled(activos);
    }
    if (cSMS) {
        const QSignalBlocker b(cSMS);
        cSMS->setChecked(l.publicidad());
        cSMS->setEnabled(activos);
    }
    if (ImagenCliente)
        ImagenCliente->setPixmap(QPixmap::fromImage(l.vista()));
    for (auto it = etiNombre.begin(); it != etiNombre.end(); ++it) {
        if (m_versionRegistro != l.version_registro())
            it.value()->setText(l.nombre(it.key()));
        it.value()->setEnabled(activos);
        btnBuscar[it.key()]->setEnabled(activos);
    }
    m_versionRegistro = l.version_registro();
    if (etiEuroRiesgo)
        etiEuroRiesgo->setText(l.riesgo_otra_moneda());
    cmdCalculoIban->setEnabled(activos);
    btnAnotaciones->setEnabled(activos);
    if (QAction* p = accion(QStringLiteral("Plantilla")))
        p->setEnabled(activos && l.plantilla_disponible());
    if (QAction* f = accion(QStringLiteral("imprimir ficha")))
        f->setEnabled(activos && l.hay_registros());
}

void frmTerceros::al_salir_campo(int i)
{
    LogicaTerceros& l = terceros();
    if (etiNombre.contains(i)) {
        timerBuscar[i]->stop();
        borra_mensaje_estado();
        valida_codigo_tabla(bdCampo[size_t(i)], etiNombre[i], l.tabla_busqueda(i), QStringLiteral("Nombre"));
        l.pon_nombre(i, etiNombre[i]->text());
        return;
    }
    if (i == L::Antiguedad || (i == L::FechaFirma && l.clientes())) {
        valida_fecha_control(bdCampo[size_t(i)]);
        return;
    }
    // The code's own check runs in the record form already.
    if (i != L::Codigo)
        l.sale_caja(i);
}

bool frmTerceros::eventFilter(QObject* o, QEvent* e)
{
    LogicaTerceros& l = terceros();
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (mods == Qt::ControlModifier && (k->key() == Qt::Key_O || k->key() == Qt::Key_R)) {
            k->key() == Qt::Key_O ? l.ordena_por_codigo() : l.ordena_por_nombre();
            return true;
        }
        // Esc from the first control of a tab goes back to the previous
        // tab: from the carriage to the account, from the first commercial
        // box to the notes.
        if (k->key() == Qt::Key_Escape) {
            const int primero1 = l.clientes() ? L::Tarifa : L::TablaDescuento;
            if (o == comPortes && pestañasFicha->currentIndex() != 1) {
                pestañasFicha->setCurrentIndex(1);
                bdCampo[L::Cuenta]->setFocus();
                return true;
            }
            if (o == bdCampo[size_t(primero1)] && pestañasFicha->currentIndex() != 0) {
                pestañasFicha->setCurrentIndex(0);
                texObservaciones->setFocus();
                return true;
            }
        }
        if (k->key() == Qt::Key_F10 && mods == Qt::NoModifier) {
            l.btnAnotaciones_Click();
            return true;
        }
        if (k->key() == Qt::Key_F4 && mods == Qt::NoModifier) {
            for (auto it = etiNombre.begin(); it != etiNombre.end(); ++it)
                if (o == bdCampo[size_t(it.key())]) {
                    busca_codigo(it.key());
                    return true;
                }
        }
        break;
    }
    case QEvent::FocusIn:
        for (auto it = timerBuscar.begin(); it != timerBuscar.end(); ++it)
            if (o == bdCampo[size_t(it.key())])
                it.value()->start();
        // The tab strip follows the focus into the commercial data or the
        // shipping data.
        if (o == comPortes && pestañasFicha->currentIndex() != 2)
            pestañasFicha->setCurrentIndex(2);
        if (!l.clientes() && o == bdCampo[L::TablaDescuento] && pestañasFicha->currentIndex() != 1)
            pestañasFicha->setCurrentIndex(1);
        break;
    case QEvent::MouseButtonDblClick:
        if (o == bdCampo[L::EMail] || o == bdCampo[L::Web]) {
            l.abre_enlace(o == bdCampo[L::EMail] ? L::EMail : L::Web);
            return true;
        }
        if (o == ImagenCliente) {
            l.btnAbrir_Click();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (o == ImagenCliente)
            l.btnAbrir_Click();
        break;
    default:
        break;
    }
    return frmFichaCifrasMaestra::eventFilter(o, e);
}

frmClientes::frmClientes(QWidget* parent)
    : frmTerceros(new LogicaTerceros(true), parent)
{
    setObjectName(QStringLiteral("frmClientes"));
    construye_y_carga();
}

bool frmClientes::altaTPV() const { return terceros().AltaTPV; }
void frmClientes::setAltaTPV(bool v) { terceros().AltaTPV = v; }
QString frmClientes::resultado1() const { return terceros().Resultado1; }
bool frmClientes::eleccion() const { return terceros().Eleccion; }

frmProveedores::frmProveedores(QWidget* parent)
    : frmTerceros(new LogicaTerceros(false), parent)
{
    setObjectName(QStringLiteral("frmProveedores"));
    construye_y_carga();
}

} // namespace vq::maestros
