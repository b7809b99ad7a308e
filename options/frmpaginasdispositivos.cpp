// The device pages of the options window: ticket printers, cash drawer,
// customer display, the colours and lists of the touch screen, the scale,
// the settings profiles and the calendar. What they store is named in
// options/dispositivos.h; the devices are tested through devices/ and
// printing/.
#include "options/frmopcionesgenerales.h"

#include "core/errores.h"
#include "core/formatosimpresora.h"
#include "controls/briskobutton.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/mdlglobal.h"
#include "devices/balanza.h"
#include "devices/cajon.h"
#include "devices/impresoras.h"
#include "devices/puertoserie.h"
#include "devices/salidatickets.h"
#include "devices/visor.h"
#include "forms/formularios.h"
#include "platform/settings.h"
#include "platform/ui/olecolor.h"
#include "platform/windowservices.h"
#include "printing/impresorastpv.h"
#include "printing/pruebaimpresoras.h"
#include "printing/secuenciasmodelo.h"
#include "zumbel/pngbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace vq::opciones {

namespace {
    // The literals in this file are UTF-8, and some control texts and setting keys hold accents or
    // ñ, such as "TamañoPantallaTactil". Decoding them as Latin-1 would change the key as well as
    // the text, and the stored value would no longer be found.
    QString pd(const char* s) { return QString::fromUtf8(s); }
    // Stored form of a tick box. The loads in this file compare with exactly "Si", so "No", an
    // empty value and even "si" in lower case read back as unticked.
    QString pd_sino(bool marcada) { return marcada ? QStringLiteral("Si") : QStringLiteral("No"); }
    QString pd_lee(const QString& seccion, const char* clave) { return settings().get(seccion, pd(clave)); }

    // A label that answers a click (the printer names, the format label of
    // printer 3).
    class PdEtiquetaClic : public QLabel {
    public:
        // The label takes over the callback by move and runs it on each accepted click. The
        // callback must not destroy the label, because the base class still handles the event on
        // it afterwards.
        PdEtiquetaClic(const QString& texto, QWidget* padre, std::function<void()> clic)
            : QLabel(texto, padre)
            , m_clic(std::move(clic))
        {
            setCursor(Qt::PointingHandCursor);
        }

    protected:
        void mouseReleaseEvent(QMouseEvent* e) override
        {
            // The release counts as a click only for the left button and only while the pointer is
            // still over the label. Pressing and then dragging off before letting go cancels it,
            // as on a normal button.
            if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
                m_clic();
            QLabel::mouseReleaseEvent(e);
        }

    private:
        std::function<void()> m_clic;
    };

    // The weight label of the scale test.
    class PdEtiquetaPeso : public EtiquetaPeso {
    public:
        // Wraps a label the window owns, so that the scale code can read and write the weight
        // without knowing about widgets. It doesn't take ownership of the label.
        explicit PdEtiquetaPeso(QLabel* l)
            : m_etiqueta(l)
        {
        }
        QString texto() const override { return m_etiqueta ? m_etiqueta->text() : QString(); }
        void pon_texto(const QString& texto) override
        {
            if (m_etiqueta)
                m_etiqueta->setText(texto);
        }

    private:
        // A QPointer turns null when the label is destroyed. From then on texto() answers an empty
        // string and pon_texto() does nothing, instead of reaching a deleted widget.
        QPointer<QLabel> m_etiqueta;
    };

    // Shows the entry of that exact text; the first when there is none.
    void pd_elige(QComboBox* lista, const QString& texto)
    {
        // With entries "Si" and "No", the text "No" picks index 1, while "no" or an unknown text
        // falls back to index 0. An empty list gives -1. Callers that must show "nothing chosen"
        // have to set -1 themselves, since this helper picks an entry whenever there is one.
        const int i = lista->findText(texto, Qt::MatchExactly | Qt::MatchCaseSensitive);
        lista->setCurrentIndex(i >= 0 ? i : (lista->count() > 0 ? 0 : -1));
    }

    // A port box shows what is stored: an entry of its list chosen in it,
    // any other text (a device path) as typed, nothing when nothing is.
    void pd_muestra_puerto(QComboBox* puerto, const QString& guardado)
    {
        const int i = puerto->findText(guardado, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A listed port is chosen by its index. For a text outside the list findText gives -1,
        // which clears the box, and the text is then written in its edit line. An empty value ends
        // with no index and no text.
        puerto->setCurrentIndex(guardado.isEmpty() ? -1 : i);
        if (i < 0)
            puerto->setEditText(guardado);
        // Records whether the port counts as set. A stored port does, so picking a model later
        // leaves it alone; an empty one doesn't, so pd_puerto_de_modelo may still fill it in.
        impresion::marca_puerto_puesto(puerto, !guardado.isEmpty());
    }

    // A port box that takes, besides its ports, a device path typed in (a
    // USB printer's device, a serial adapter, a file); a port picked or
    // typed is the person's, and cambiado follows.
    void pd_puerto_editable(QComboBox* puerto, const std::function<void()>& cambiado)
    {
        puerto->setEditable(true);
        // Without NoInsert, pressing Enter on a typed path would add it to the list as a new
        // entry. The list has to stay the plain set of ports that the page loaded.
        puerto->setInsertPolicy(QComboBox::NoInsert);
        impresion::sigue_puerto_puesto(puerto, cambiado);
    }

    // Port first, then model: a model's port goes into the port box only
    // while the person has set none there.
    void pd_puerto_de_modelo(QComboBox* puerto, const QString& del_modelo)
    {
        // Example: with nothing stored, picking a model puts that model's port in the box. Once
        // the person has chosen or typed a port, picking further models leaves it as it is, and
        // only the control sequences change.
        if (impresion::puerto_puesto(puerto))
            return;
        pd_elige(puerto, del_modelo);
    }

    QStringList pd_impresoras_instaladas()
    {
        // Device names of the installed printers, in the order the system lists them. The check
        // comes first so that the printer list is not consulted on a system without any; the
        // caller then gets an empty list.
        QStringList r;
        if (!hay_impresoras_instaladas())
            return r;
        for (const ImpresoraInstalada& i : impresoras_sistema().lista())
            r << i.DeviceName;
        return r;
    }

    // Pairs with kPdClavesFormatos by index: list i shows the setting named by key i, so an
    // insertion in one array needs the same insertion in the other. The first four entries belong
    // to printer 1 and are saved by guarda_opciones_impresoras. The last four belong to printers 2
    // to 5 and are saved by guarda_opciones_impresoras_auxiliares.
    const char* const kPdFormatos[] = { "comFormato1", "comFormatoComprobante", "comFormatoBarra", "comEntregaCuenta",
        "comFormato2", "comFormato3", "comFormato4", "comFormato5" };
    const char* const kPdClavesFormatos[] = { "FormatoImpresora1", "FormatoImpresoraComprobante",
        "FormatoImpresoraBarra", "comEntregaCuenta", "FormatoImpresora2", "FormatoImpresora3", "FormatoImpresora4",
        "FormatoImpresora5" };

    // Ties a tick box to the key it is stored under. Load and save run over the same table, so a
    // row added here is handled in both directions, provided a box of that name is built in
    // construye_impresoras.
    struct PdCasillaTpv {
        const char* control;
        const char* clave;
    };
    const PdCasillaTpv kPdCasillasImpresora1[] = { { "chkImprimirAplazados", "ImprimirAplazados" },
        { "ChkImprimirAgrupadoTicketFinal", "ImprimirAgrupadoTicketFinal" }, { "chkActReparto", "chkActReparto" } };
    // Control names and keys don't follow the same numbering. chkImprAnulaciones1 sits in the
    // frame of printer 3 and is stored as "chkCopiaCocina3", while chkImprAnulaciones0 belongs to
    // printer 2 and is stored as "chkImprAnulaciones". Look names up here rather than building
    // them from a number.
    const PdCasillaTpv kPdCasillasAuxiliares[] = { { "chkSegundaImpresora", "Impresora2Activar" },
        { "chkNoTicketsFinales", "NoTicketsFinales2" }, { "chkImprimirComan", "chkImprimirComan" },
        { "chkImprAnulaciones0", "chkImprAnulaciones" }, { "chkImprAnulaciones1", "chkCopiaCocina3" },
        { "chkImprAnulaciones2", "chkCopiaCocina4" }, { "chkImprAnulaciones3", "chkCopiaCocina5" },
        { "chkArticulosNuevos", "SoloArticulosNuevos" }, { "chkImpresora2Comprobante", "chkImpresora2Comprobante" } };

    // A device page's lists: its ports, the installed printers and its
    // models, each on its first entry.
    template <class Modelos>
    void llena_listas_dispositivo(
        QComboBox* puerto, const QStringList& puertos, QComboBox* impresoras, QComboBox* modelo, const Modelos& modelos)
    {
        // The lists are emptied before being filled because a page can be loaded more than once in
        // the life of the window, and the entries would otherwise pile up.
        puerto->clear();
        puerto->addItems(puertos);
        puerto->setCurrentIndex(0);
        impresoras->clear();
        // The name goes in twice, as the visible text and as the entry's data.
        // elige_impresora_conexion and pd_cola_elegida work on the data, which lets the visible
        // text carry a remark without changing what is stored.
        for (const QString& i : pd_impresoras_instaladas())
            impresoras->addItem(i, i);
        // Index 0 is a starting choice only. When the stored connection is a Windows printer,
        // elige_impresora_conexion replaces it right after.
        impresoras->setCurrentIndex(impresoras->count() > 0 ? 0 : -1);
        modelo->clear();
        // Any range will do for the models as long as its elements have a member nombre; the
        // drawer and display pages pass their own model tables.
        for (const auto& m : modelos)
            modelo->addItem(m.nombre);
        modelo->setCurrentIndex(0);
    }

    // The stored Windows printer is picked; one the system does not list
    // now shows by its name, marked, and stays the device's until the
    // person picks another.
    void elige_impresora_conexion(QComboBox* impresoras, const ConexionLeida& conexion)
    {
        // A connection stored without a name shows none.
        if (impresoras->findData(conexion.resto) < 0 && !conexion.resto.isEmpty())
            impresoras->addItem(conexion.resto + QStringLiteral(" (no instalada)"), conexion.resto);
        // Example: "Cocina" is stored but not installed. An entry reading "Cocina (no instalada)"
        // with the data "Cocina" has just been added, so the search finds it and a later save
        // writes plain "Cocina" again. An empty name matches no entry, and the index becomes -1.
        impresoras->setCurrentIndex(impresoras->findData(conexion.resto));
    }

    // The printer a device's list names: its entry's name.
    QString pd_cola_elegida(const QComboBox* impresoras)
    {
        // The entry's data comes before its text, because the text of a printer that is not
        // installed ends in a remark that must not reach the settings. With no entry chosen the
        // data is invalid and the current text is returned instead.
        const QVariant cola = impresoras->currentData();
        return cola.isValid() ? cola.toString() : impresoras->currentText();
    }
} // namespace

// ---- Building ----

QGroupBox* frmOpcionesGenerales::nuevo_marco(const QString& nombre, const QString& titulo)
{
    auto* m = new QGroupBox(titulo, this);
    m->setObjectName(nombre);
    // Registering the widget under its name is what lets control(), and the loads and saves built
    // on it, find it again. Names must be unique in the whole window, because a second insert in
    // the QHash replaces the first widget.
    m_controles.insert(nombre, m);
    return m;
}

// Connects no signal. The caller decides what a choice does: the printer lists just mark a change,
// while the model lists also fill in other fields.
QComboBox* frmOpcionesGenerales::nueva_lista(const QString& nombre)
{
    auto* l = new QComboBox(this);
    l->setObjectName(nombre);
    l->setMinimumWidth(180);
    m_controles.insert(nombre, l);
    return l;
}

// Lays the fields in row 1 of the caller's grid, because row 0 holds the port. Field k takes
// column 2k for its label and 2k + 1 for its box, so the third one uses columns 4 and 5. The
// parameter is a reference to an array of exactly four, so passing more fields fails to compile.
void frmOpcionesGenerales::campos_serie(QGridLayout* g, const CampoPuerto (&campos)[4])
{
    int c = 0;
    for (const CampoPuerto& s : campos) {
        auto* e = nuevo_campo(s.campo, s.largo);
        e->setMaximumWidth(70);
        g->addWidget(nueva_etiqueta(pd(s.etiqueta), pd(s.texto)), 1, c);
        g->addWidget(e, 1, c + 1);
        c += 2;
    }
    // Columns 0 to 7 are in use by now. The empty column 8 takes the spare width and keeps the
    // short boxes together on the left.
    g->setColumnStretch(8, 1);
}

// The row comes back without a parent, and the caller has to add it to a layout, which then owns
// it. The action is passed as a member function pointer, so the same helper serves the drawer and
// the display.
QHBoxLayout* frmOpcionesGenerales::boton_prueba(
    const QString& nombre, const QString& texto, void (frmOpcionesGenerales::*accion)())
{
    auto* probar = new zumbel::PNGButton(this);
    probar->setObjectName(nombre);
    probar->setCaption(texto);
    probar->setMinimumSize(140, 36);
    m_controles.insert(nombre, probar);
    connect(probar, &zumbel::PNGButton::Click, this, accion);
    auto* hb = new QHBoxLayout;
    hb->addWidget(probar);
    hb->addStretch();
    return hb;
}

QWidget* frmOpcionesGenerales::construye_impresoras()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    // The helpers below capture the builder's locals by reference, which is fine while the page is
    // being built. The handlers they connect capture by value instead, since they run long after
    // this method has returned.
    auto lista = [&](const char* nombre) {
        auto* l = new QComboBox(this);
        l->setObjectName(pd(nombre));
        l->setMinimumWidth(220);
        m_controles.insert(l->objectName(), l);
        // activated fires when the person picks an entry and not when code sets the index. Loading
        // the page therefore doesn't mark a change through these lists.
        connect(l, &QComboBox::activated, this, [this] { marca(); });
        return l;
    };
    auto nombre_impresora = [&](int i, const char* texto) {
        auto* l = new PdEtiquetaClic(pd(texto), this, [this] { btnImprimir_Click(); });
        l->setObjectName(QStringLiteral("lblNomImpresora%1").arg(i));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        m_controles.insert(l->objectName(), l);
        return l;
    };
    auto prueba = [&](const char* nombre, int n) {
        auto* b = new zumbel::PNGButton(this);
        b->setObjectName(pd(nombre));
        b->setCaption(QStringLiteral("Probar"));
        b->setMinimumSize(90, 30);
        m_controles.insert(b->objectName(), b);
        // n is copied into the handler. It is the printer number counted from 1, as ImprimePrueba
        // expects, whereas the name labels are numbered from 0.
        connect(b, &zumbel::PNGButton::Click, this, [this, n] { ImprimePrueba(n); });
        return b;
    };
    auto marco = [&](const char* nombre) {
        auto* m = new QGroupBox(this);
        m->setObjectName(pd(nombre));
        m_controles.insert(m->objectName(), m);
        // Adding the frame to the page layout here means that the order of the marco() calls is
        // the order of the frames on screen.
        v->addWidget(m);
        return m;
    };

    // Printer 1.
    auto* f1 = marco("Frame3");
    auto* g1 = new QGridLayout(f1);
    g1->addWidget(nombre_impresora(0, "Impresora Barra"), 0, 0, 1, 2);
    g1->addWidget(prueba("btnProbarImpresora", 1), 0, 3, Qt::AlignRight);
    const struct {
        const char* etiqueta;
        const char* texto;
        const char* lista;
    } filas1[] = { { "etiCampo48", "Formato Impresión:", "comFormato1" },
        { "etiCampo34", "Imprimir al finalizar tickets:", "comImprimirTickets" },
        { "etiCampo70", "Formato Comprobante:", "comFormatoComprobante" },
        { "etiCampo102", "Formato Barra:", "comFormatoBarra" },
        { "etiCampo106", "Formato Entrega Cuenta:", "comEntregaCuenta" } };
    int r = 1;
    for (const auto& f : filas1) {
        g1->addWidget(nueva_etiqueta(pd(f.etiqueta), pd(f.texto)), r, 0);
        // r grows in this second call, after the label and its list have both used it, so the two
        // share a row. Swapping the two calls would put them on different rows.
        g1->addWidget(lista(f.lista), r++, 1);
    }
    g1->addWidget(nueva_casilla(QStringLiteral("chkImprimirAplazados"), QStringLiteral("Imprimir Tickets Aplazados")), 1, 2, 1, 2);
    g1->addWidget(nueva_casilla(QStringLiteral("ChkImprimirAgrupadoTicketFinal"), pd("Agrupar Líneas en tickets Final")), 2, 2, 1, 2);
    g1->addWidget(nueva_casilla(QStringLiteral("chkActReparto"), QStringLiteral("Activar Reparto")), 3, 2, 1, 2);
    g1->setColumnStretch(2, 1);

    // Printer 2.
    auto* f2 = marco("Frame5");
    auto* g2 = new QGridLayout(f2);
    g2->addWidget(nombre_impresora(1, "Impresora Cocina"), 0, 0);
    g2->addWidget(nueva_casilla(QStringLiteral("chkSegundaImpresora"), QStringLiteral("Activar Segunda Impresora")), 0, 1);
    g2->addWidget(prueba("btnSegundaImpresora", 2), 0, 3, Qt::AlignRight);
    g2->addWidget(nueva_etiqueta(QStringLiteral("etiCampo49"), pd("Formato Impresión:")), 1, 0);
    g2->addWidget(lista("comFormato2"), 1, 1);
    g2->addWidget(nueva_etiqueta(QStringLiteral("etiCampo47"), QStringLiteral("Imprimir tickets aplazados:")), 2, 0);
    g2->addWidget(lista("comTicketsAplazados"), 2, 1);
    auto* copias = new QLineEdit(this);
    // The widget's name, txtNCopiasCocina50, is the one used to load and save the copies. The
    // initial "1" is replaced by the stored text when the page loads.
    copias->setObjectName(QStringLiteral("txtNCopiasCocina50"));
    copias->setText(QStringLiteral("1"));
    copias->setMaximumWidth(50);
    m_controles.insert(copias->objectName(), copias);
    // textChanged also fires when code sets the text, unlike the activated signal of the lists, so
    // loading the page reaches marca() through this box.
    connect(copias, &QLineEdit::textChanged, this, [this] { marca(); });
    auto* hc = new QHBoxLayout;
    hc->addWidget(nueva_etiqueta(QStringLiteral("etiCampo23"), QStringLiteral("Copias")));
    hc->addWidget(copias);
    hc->addStretch();
    g2->addLayout(hc, 3, 0, 1, 2);
    g2->addWidget(nueva_casilla(QStringLiteral("chkNoTicketsFinales"), QStringLiteral("No Imprimir Tickets Finales")), 1, 2, 1, 2);
    g2->addWidget(nueva_casilla(QStringLiteral("chkArticulosNuevos"), pd("Solo Imprimir Artículos Nuevos en Tickets")), 2, 2, 1, 2);
    g2->addWidget(nueva_casilla(QStringLiteral("chkImpresora2Comprobante"), QStringLiteral("Imprimir Compobante en esta Impresora")), 3, 2, 1, 2);
    g2->addWidget(nueva_casilla(QStringLiteral("chkImprAnulaciones0"), QStringLiteral("Imprimir Anulaciones.")), 4, 2, 1, 2);
    g2->addWidget(nueva_casilla(QStringLiteral("chkImprimirComan"), QStringLiteral("Imprimir Comandas al Finalizar Tickets")), 5, 2, 1, 2);
    g2->setColumnStretch(2, 1);

    // Printers 3 to 5.
    const struct {
        const char* marco;
        const char* etiqueta;
        const char* boton;
    } otras[] = { { "Frame9", "etiCampo5", "btnImpresora3" }, { "Frame10", "etiCampo4", "btnImpresora4" },
        { "Frame11", "etiCampo6", "btnImpresora5" } };
    for (int i = 0; i < 3; ++i) {
        // Worked through for i = 0: n is 3, the name label is lblNomImpresora2 (counted from 0),
        // the format list is comFormato3 and the tick box is chkImprAnulaciones1. Number 0 of that
        // tick box is already taken by printer 2.
        const int n = i + 3;
        auto* g = new QGridLayout(marco(otras[i].marco));
        // The pointer from constData() belongs to a temporary that lives until the end of this
        // statement. That is long enough, because the helper turns the text into a QString before
        // it returns.
        g->addWidget(nombre_impresora(n - 1, QStringLiteral("Impresora %1").arg(n).toUtf8().constData()), 0, 0);
        QLabel* formato = nullptr;
        if (n == 3) {
            // Of these three printers only number 3 has a format label that answers a click, so it
            // is built by hand and registered in m_controles here. The others go through
            // nueva_etiqueta.
            formato = new PdEtiquetaClic(pd("Formato Impresión:"), this, [this] { etiCampo5_Click(); });
            formato->setObjectName(pd(otras[i].etiqueta));
            m_controles.insert(formato->objectName(), formato);
        } else {
            formato = nueva_etiqueta(pd(otras[i].etiqueta), pd("Formato Impresión:"));
        }
        g->addWidget(formato, 1, 0);
        g->addWidget(lista(QStringLiteral("comFormato%1").arg(n).toUtf8().constData()), 1, 1);
        g->addWidget(nueva_casilla(QStringLiteral("chkImprAnulaciones%1").arg(i + 1), QStringLiteral("Copia cocina")), 1, 2);
        g->addWidget(prueba(otras[i].boton, n), 0, 3, Qt::AlignRight);
        g->setColumnStretch(2, 1);
    }

    auto* configurar = new controls::BriskoButton(this);
    configurar->setObjectName(QStringLiteral("btnImprimir"));
    configurar->setCaption(QStringLiteral("Configurar Impresoras"));
    configurar->setMinimumSize(200, 32);
    // The button and the printer names lead to the same modal set-up window. The format label of
    // printer 3 opens it beside this one instead.
    connect(configurar, &controls::BriskoButton::Click, this, [this] { btnImprimir_Click(); });
    auto* hb = new QHBoxLayout;
    hb->addWidget(configurar);
    hb->addStretch();
    v->addLayout(hb);
    v->addStretch();
    return p;
}

QWidget* frmOpcionesGenerales::construye_cajon()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    auto marco = [&](const char* nombre, const QString& titulo = {}) { return nuevo_marco(pd(nombre), titulo); };
    auto opcion_cajon = [&](const char* nombre, const char* texto, TipoConexion tipo) {
        auto* o = new QRadioButton(pd(texto), this);
        o->setObjectName(pd(nombre));
        m_controles.insert(o->objectName(), o);
        // clicked comes from the person and not from setChecked, so optCajon_Click can tick the
        // button itself without being called again. The three buttons are placed straight in the
        // page's layout and share a parent, which is what makes Qt treat them as exclusive; moving
        // one inside a frame would let two be ticked at once.
        connect(o, &QRadioButton::clicked, this, [this, tipo] { optCajon_Click(tipo); });
        v->addWidget(o);
        return o;
    };
    auto lista = [&](const char* nombre) { return nueva_lista(pd(nombre)); };

    opcion_cajon("optCajonDirecto", "Conexión directa en el puerto", TipoConexion::Directa);
    auto* serie = marco("frameComCajon");
    auto* gs = new QGridLayout(serie);
    auto* puerto = lista("comPuerto");
    // A change of port runs comPuerto_Click rather than just marking, because the speed, stop,
    // data and parity fields are enabled or disabled according to the port.
    pd_puerto_editable(puerto, [this] { comPuerto_Click(); });
    gs->addWidget(nueva_etiqueta(QStringLiteral("etiCampo90"), QStringLiteral("Puerto:")), 0, 0);
    gs->addWidget(puerto, 0, 1);
    campos_serie(gs,
        { { 41, "etiCampo41", "Velocidad:", 6 }, { 42, "etiCampo42", "Parada:", 4 }, { 43, "etiCampo43", "Datos:", 4 },
            { 44, "etiCampo44", "Paridad:", 4 } });
    v->addWidget(serie);

    opcion_cajon("optCajonWindows", "Conexión a través de controlador de Windows ", TipoConexion::Windows);
    auto* controlador = marco("frameCajonControlador");
    auto* gc = new QGridLayout(controlador);
    auto* impresoras = lista("comCajonControlador");
    impresoras->setMinimumWidth(260);
    connect(impresoras, &QComboBox::activated, this, [this] { marca(); });
    gc->addWidget(nueva_etiqueta(QStringLiteral("etiCampo1"), QStringLiteral("Modelo:")), 0, 0);
    gc->addWidget(impresoras, 0, 1);
    gc->addWidget(nueva_casilla(QStringLiteral("chkCodigosControlCajon"), pd("Usar Códigos de Control")), 0, 2);
    // The drawer's name among the printers: built hidden, always stored empty.
    auto* nombre = nueva_etiqueta(QStringLiteral("etiCampo109"), QStringLiteral("Nombre:"));
    gc->addWidget(nombre, 1, 0);
    gc->addWidget(nuevo_campo(15), 1, 1);
    nombre->hide();
    // operator[] on a QMap adds a null pointer for a key it doesn't have, so bdCampo[15] may be
    // used only after nuevo_campo(15) has made the field. The same holds for field 40 further
    // down.
    bdCampo[15]->hide();
    gc->setColumnStretch(3, 1);
    v->addWidget(controlador);

    opcion_cajon("optCajonPrograma", "Conexión a través de un Programa externo", TipoConexion::Programa);
    auto* programa = marco("frameCajonPrograma");
    auto* hp = new QHBoxLayout(programa);
    auto* txt = new QLineEdit(this);
    txt->setObjectName(QStringLiteral("txtPrograma"));
    m_controles.insert(txt->objectName(), txt);
    connect(txt, &QLineEdit::textChanged, this, [this] { marca(); });
    hp->addWidget(txt);
    v->addWidget(programa);

    v->addWidget(nueva_casilla(QStringLiteral("chkAbrirTickets"), QStringLiteral("Abrir el cajón al finalizar tickets.")));

    auto* codigos = marco("frameCajon", pd("Códigos de control para Cajón  "));
    auto* gm = new QGridLayout(codigos);
    auto* modelo = lista("comModelo");
    // Picking a model does more than mark a change: comModelo_Click also proposes the model's port
    // and fills in field 40 with its opening sequence.
    connect(modelo, &QComboBox::activated, this, [this] { comModelo_Click(); });
    gm->addWidget(nueva_etiqueta(QStringLiteral("etiCampo36"), QStringLiteral("Modelo:")), 0, 0);
    gm->addWidget(modelo, 0, 1);
    gm->addWidget(nueva_etiqueta(QStringLiteral("etiCampo35"), QStringLiteral("Apertura:")), 1, 0);
    gm->addWidget(nuevo_campo(40, 40), 1, 1);
    impresion::sigue_secuencia_tecleada(bdCampo[40]);
    gm->setColumnStretch(2, 1);
    v->addWidget(codigos);

    v->addLayout(boton_prueba(QStringLiteral("btnProbar"), pd("A&brir cajón"), &frmOpcionesGenerales::btnProbar_Click));
    v->addStretch();

    // Starts with the Windows connection greyed out. The load then calls optCajon_Click, which
    // sets the enabled state of the groups from the stored connection.
    controlador->setEnabled(false);
    impresoras->setEnabled(false);
    etiqueta(QStringLiteral("etiCampo1"))->setEnabled(false);
    return p;
}

QWidget* frmOpcionesGenerales::construye_visor()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    auto marco = [&](const char* nombre, const QString& titulo = {}) { return nuevo_marco(pd(nombre), titulo); };
    auto lista = [&](const char* nombre) { return nueva_lista(pd(nombre)); };
    auto opcion_visor = [&](const char* nombre, const char* texto, TipoConexion tipo) {
        auto* o = new QRadioButton(pd(texto), this);
        o->setObjectName(pd(nombre));
        m_controles.insert(o->objectName(), o);
        connect(o, &QRadioButton::clicked, this, [this, tipo] { optVisor_Click(tipo); });
        v->addWidget(o);
    };
    // Lays label and box pairs out in a grid of the given number of pairs per row. With two per
    // row, the third entry (i = 2) lands in row 1, columns 0 and 1, and the fourth in row 1,
    // columns 2 and 3. The fields are created here, so bdCampo has them from then on.
    auto campos = [&](QGridLayout* g, std::initializer_list<std::pair<int, const char*>> lista_campos, int columnas) {
        int i = 0;
        for (const auto& [campo, texto] : lista_campos) {
            auto* e = nuevo_campo(campo);
            e->setMaximumWidth(110);
            g->addWidget(new QLabel(pd(texto), this), i / columnas, (i % columnas) * 2);
            g->addWidget(e, i / columnas, (i % columnas) * 2 + 1);
            ++i;
        }
    };

    v->addWidget(nueva_casilla(QStringLiteral("chkVisor"), QStringLiteral("Activar Visor")));
    opcion_visor("optVisorDirecto", "Conexión directa en el puerto", TipoConexion::Directa);
    auto* serie = marco("frameComVisor");
    auto* gs = new QGridLayout(serie);
    auto* puerto = lista("comVisor");
    pd_puerto_editable(puerto, [this] { marca(); });
    gs->addWidget(nueva_etiqueta(QStringLiteral("etiCampo57"), QStringLiteral("Puerto:")), 0, 0);
    gs->addWidget(puerto, 0, 1);
    // Field numbers 31 to 34 must agree with the ones in kSerieVisor, through which the load and
    // the save reach these boxes. The label names don't follow the field numbers here, as they do
    // on the drawer page.
    campos_serie(gs,
        { { 31, "etiCampo68", "Velocidad:", 6 }, { 32, "etiCampo91", "Parada:", 4 }, { 33, "etiCampo92", "Datos:", 4 },
            { 34, "etiCampo93", "Paridad:", 4 } });
    v->addWidget(serie);

    opcion_visor("optVisorWindows", "Conexión a través de controlador de Windows ", TipoConexion::Windows);
    auto* controlador = marco("frameVisorControlador");
    auto* gc = new QGridLayout(controlador);
    auto* impresoras = lista("comVisorControlador");
    impresoras->setMinimumWidth(260);
    connect(impresoras, &QComboBox::activated, this, [this] { marca(); });
    gc->addWidget(nueva_etiqueta(QStringLiteral("etiCampo86"), QStringLiteral("Modelo:")), 0, 0);
    gc->addWidget(impresoras, 0, 1);
    gc->addWidget(nueva_casilla(QStringLiteral("chkCodigosControlVisor"), pd("Usar Códigos de Control")), 0, 2);
    gc->addWidget(nueva_casilla(QStringLiteral("chkInvertirLinVisor"), pd("Invertir Orden de Líneas")), 1, 2);
    gc->setColumnStretch(3, 1);
    v->addWidget(controlador);

    auto* codigos = marco("frameVisor", pd("Códigos de control para Visor "));
    auto* gm = new QGridLayout(codigos);
    auto* modelo = lista("comVisorModelo");
    connect(modelo, &QComboBox::activated, this, [this] { comVisorModelo_Click(); });
    gm->addWidget(nueva_etiqueta(QStringLiteral("etiCampo69"), QStringLiteral("Modelo:")), 0, 0);
    gm->addWidget(modelo, 0, 1, 1, 3);
    auto* gm2 = new QGridLayout;
    campos(gm2, { { 35, "Inicio de Datos:" }, { 36, "Fin de Datos:" }, { 37, "Borrado del Visor:" }, { 71, "Juego Caracteres:" } }, 2);
    gm->addLayout(gm2, 1, 0, 1, 4);
    v->addWidget(codigos);

    auto* composicion = marco("Frame2", pd("Composición del Visor "));
    auto* gl = new QGridLayout(composicion);
    campos(gl, { { 38, "Nº de líneas:" }, { 39, "Caracteres por línea:" }, { 72, "Posicionar 1ª línea:" }, { 73, "Posicionar 2ª línea:" } }, 2);
    v->addWidget(composicion);

    v->addLayout(boton_prueba(QStringLiteral("btnVisor"), QStringLiteral("Probar Visor"), &frmOpcionesGenerales::btnVisor_Click));
    v->addStretch();
    // Comes last because the fields it walks over were created by the two calls of campos above.
    // Before that, bdCampo would answer a null pointer for them.
    for (const int c : kCamposModeloVisor)
        impresion::sigue_secuencia_tecleada(bdCampo[c]);
    return p;
}

// Adds its controls at the end of a page that someone else has started, so it takes the page's
// layout and creates no page of its own.
void frmOpcionesGenerales::añade_tactil(QVBoxLayout* v)
{
    v->addSpacing(10);
    auto* g = new QGridLayout;
    auto lista = [&](const char* nombre, const QStringList& entradas, int mostrada) {
        auto* l = new QComboBox(this);
        l->setObjectName(pd(nombre));
        l->addItems(entradas);
        // The index is set before the signal is connected and is just what shows until the load.
        // For comPantalla entry 1 is also what carga_opciones_tactil falls back to when the stored
        // size is not in the list.
        l->setCurrentIndex(mostrada);
        m_controles.insert(l->objectName(), l);
        connect(l, &QComboBox::activated, this, [this] { marca(); });
        return l;
    };
    g->addWidget(nueva_etiqueta(QStringLiteral("etiCampo85"), pd("Tamaño Pantalla Táctil:")), 0, 0);
    g->addWidget(lista("comPantalla", pantallas_tactiles(), 1), 0, 1);
    g->addWidget(nueva_etiqueta(QStringLiteral("etiCampo87"), QStringLiteral("Tarifa de Precios por Defecto:")), 1, 0);
    g->addWidget(lista("comPrecios", tarifas_precios(), 0), 1, 1);
    g->addWidget(nueva_casilla(QStringLiteral("chkBloquearBotonTarifa"), QStringLiteral("Bloquear acceso a boton Tarifa.")), 2, 0, 1, 3);
    int r = 3;
    // The position in colores_tactiles() is the number of a swatch everywhere: it names etiColor
    // and btnColor, and btnColor_Click, pon_color and color_tactil take it. Load and save walk the
    // same table by the same number.
    for (int i = 0; i < int(colores_tactiles().size()); ++i) {
        const ColorTactil& c = colores_tactiles()[size_t(i)];
        auto* muestra = new QLabel(this);
        muestra->setObjectName(QStringLiteral("etiColor%1").arg(i));
        muestra->setFrameShape(QFrame::Box);
        muestra->setMinimumSize(90, 22);
        // A label doesn't paint its own background by default. Without this the colour that
        // pon_color puts in the palette's Window role would not be seen.
        muestra->setAutoFillBackground(true);
        m_controles.insert(muestra->objectName(), muestra);
        auto* boton = new controls::BriskoButton(this);
        boton->setObjectName(QStringLiteral("btnColor%1").arg(i));
        boton->setCaption(QStringLiteral("Cambiar ..."));
        boton->setMinimumSize(100, 26);
        connect(boton, &controls::BriskoButton::Click, this, [this, i] { btnColor_Click(i); });
        g->addWidget(new QLabel(pd(c.etiqueta), this), r, 0);
        g->addWidget(muestra, r, 1);
        g->addWidget(boton, r++, 2);
        // The swatch must already be in m_controles, because pon_color finds it by name. Setting
        // the default here also guarantees that color_tactil has a number to read before the first
        // load.
        pon_color(i, c.defecto);
    }
    g->setColumnStretch(3, 1);
    v->addLayout(g);
}

QWidget* frmOpcionesGenerales::construye_balanza()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    // The last argument keeps nueva_casilla from connecting the change mark. chkBalanza_Click,
    // connected below, marks the change itself and shows or hides the frame as well.
    auto* activa = nueva_casilla(QStringLiteral("chkBalanza"), pd("Activar Balanza (Conexión a puerto RS-232)."), false);
    connect(activa, &QCheckBox::clicked, this, [this] { chkBalanza_Click(); });
    v->addWidget(activa);
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("fraBalanza"));
    m_controles.insert(marco->objectName(), marco);
    auto* g = new QGridLayout(marco);
    auto* puerto = new QComboBox(this);
    puerto->setObjectName(QStringLiteral("cmbsel"));
    // The ports are filled in once, here, and the load just picks a position. Their order matters,
    // because the setting stores the position and not the name.
    puerto->addItems(puertos_balanza());
    m_controles.insert(puerto->objectName(), puerto);
    connect(puerto, &QComboBox::activated, this, [this] { marca(); });
    g->addWidget(nueva_etiqueta(QStringLiteral("etiCampo107"), QStringLiteral("Puerto:")), 0, 0);
    g->addWidget(puerto, 0, 1);
    g->addWidget(nueva_casilla(QStringLiteral("chkNoIntrobascula"), QStringLiteral("No Enviar Intro")), 0, 2);
    const struct {
        const char* nombre;
        const char* etiqueta;
        const char* texto;
    } textos[] = { { "txtEnviar", "etiCampo113", "Caracter Para Recuperar Peso:" },
        { "txtCorte", "etiCampo117", "Caracter Decimales:" }, { "txtPatronBascula", "etiCampo22", "Patron Bascula:" } };
    int r = 1;
    for (const auto& t : textos) {
        auto* e = new QLineEdit(this);
        e->setObjectName(pd(t.nombre));
        m_controles.insert(e->objectName(), e);
        connect(e, &QLineEdit::textChanged, this, [this] { marca(); });
        g->addWidget(nueva_etiqueta(pd(t.etiqueta), pd(t.texto)), r, 0);
        g->addWidget(e, r++, 1, 1, 2);
    }
    auto boton = [&](const char* nombre, const char* texto, void (frmOpcionesGenerales::*accion)()) {
        auto* b = new controls::BriskoButton(this);
        b->setObjectName(pd(nombre));
        b->setCaption(pd(texto));
        b->setMinimumSize(150, 32);
        m_controles.insert(b->objectName(), b);
        connect(b, &controls::BriskoButton::Click, this, accion);
        return b;
    };
    auto* hb = new QHBoxLayout;
    hb->addWidget(boton("cmdPrubaBalanza", "Conectar Bascula", &frmOpcionesGenerales::cmdPrubaBalanza_Click));
    hb->addWidget(boton("cmdEnviar", "Cerrar Bascula", &frmOpcionesGenerales::cmdEnviar_Click));
    hb->addStretch();
    g->addLayout(hb, r++, 0, 1, 3);
    lblMostrar = new QLabel(this);
    lblMostrar->setObjectName(QStringLiteral("lblMostrar"));
    lblMostrar->setAlignment(Qt::AlignCenter);
    lblMostrar->setFont(QFont(QStringLiteral("Times New Roman"), 24, QFont::Bold));
    lblMostrar->setMinimumHeight(50);
    g->addWidget(lblMostrar, r++, 0, 1, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(marco);
    v->addStretch();
    // The scale's frame stays hidden until the load or chkBalanza_Click finds the scale switched
    // on.
    marco->hide();

    // The timer is created stopped. It is handed to abre_puerto_balanza when the connection is
    // tried out, and cierra_balanza stops it.
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    // The adapter needs the label, so it is made after lblMostrar. cmdPrubaBalanza_Click
    // dereferences it without a check and therefore relies on this page having been built.
    m_etiquetaPeso = std::make_unique<PdEtiquetaPeso>(lblMostrar);
    return p;
}

QWidget* frmOpcionesGenerales::construye_configuracion()
{
    auto* p = new QWidget;
    auto* h = new QHBoxLayout(p);
    FileRegistro = new QListWidget(this);
    FileRegistro->setObjectName(QStringLiteral("FileRegistro"));
    FileRegistro->setMinimumWidth(260);
    // A double click on a profile takes the same path as the load button, with its access check
    // and its confirmation.
    connect(FileRegistro, &QListWidget::itemDoubleClicked, this, [this] { CmdCargarConf_Click(); });
    h->addWidget(FileRegistro, 1);
    auto* v = new QVBoxLayout;
    const struct {
        const char* nombre;
        const char* texto;
        void (frmOpcionesGenerales::*accion)();
    } botones[] = { { "CmdGuardarConf", "Guardar Configuración", &frmOpcionesGenerales::CmdGuardarConf_Click },
        { "CmdCargarConf", "Cargar Configuración", &frmOpcionesGenerales::CmdCargarConf_Click },
        { "CmdEliminarConf", "Eliminar Configuración", &frmOpcionesGenerales::CmdEliminarConf_Click } };
    for (const auto& b : botones) {
        auto* boton = new controls::BriskoButton(this);
        boton->setObjectName(pd(b.nombre));
        boton->setCaption(pd(b.texto));
        boton->setMinimumSize(200, 34);
        m_controles.insert(boton->objectName(), boton);
        connect(boton, &controls::BriskoButton::Click, this, b.accion);
        v->addWidget(boton);
    }
    v->addStretch();
    h->addLayout(v);
    return p;
}

QWidget* frmOpcionesGenerales::construye_calendario()
{
    auto* p = new QWidget;
    auto* v = new QVBoxLayout(p);
    auto* f = new QFormLayout;
    // These lists are editable, and currentTextChanged reports both picking and typing. It fires
    // as well when the load sets the text, while the textEdited used for the measures below fires
    // for the person's typing alone.
    for (const auto& [nombre, texto] : { std::pair { "comPulseras", "Familia Para Pulseras:" },
             std::pair { "comTartas", "Familia Para las tartas:" } }) {
        auto* l = new QComboBox(this);
        l->setObjectName(pd(nombre));
        l->setEditable(true);
        l->setMinimumWidth(260);
        m_controles.insert(l->objectName(), l);
        connect(l, &QComboBox::currentTextChanged, this, [this] { marca(); });
        f->addRow(pd(texto), l);
    }
    v->addLayout(f);
    auto* etiquetas = new QGroupBox(QStringLiteral(" Etiquetas "), this);
    etiquetas->setObjectName(QStringLiteral("FrameEtiquetas"));
    auto* fe = new QFormLayout(etiquetas);
    // Captions paired by position with medidas_eventos(). The loop runs to the size of that table,
    // so it must not grow past these seven texts without one being added here, or the read would
    // go beyond the array.
    const char* const textos[] = { "Margen Página Superior;", "Margen Página Inferior:", "Ancho Etiqueta:",
        "Alto Eitqueta:", "Margen Superior etiqueta:", "Margen Izquierdo etiqueta:", "Margen Inferior etiqueta:" };
    for (size_t i = 0; i < medidas_eventos().size(); ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(pd(medidas_eventos()[i].control));
        e->setMaximumWidth(90);
        m_controles.insert(e->objectName(), e);
        connect(e, &QLineEdit::textEdited, this, [this] { marca(); });
        fe->addRow(pd(textos[i]), e);
    }
    v->addWidget(etiquetas);
    v->addStretch();
    return p;
}

// ---- Ticket printers ----

void frmOpcionesGenerales::carga_opciones_impresoras()
{
    // The number of copies is shown as stored, with no default and no check that it is a number.
    // The save writes the text of the box back in the same way.
    auto* copias = qobject_cast<QLineEdit*>(control(QStringLiteral("txtNCopiasCocina50")));
    copias->setText(settings().get(kSeccionTPV, QStringLiteral("CopiasCocina")));
    for (const PdCasillaTpv& c : kPdCasillasImpresora1)
        casilla(pd(c.control))->setChecked(pd_lee(kSeccionTPV, c.clave) == u"Si");

    const QStringList formatos = impresion::entradas_formatos_tickets();
    // Fills the lists of all five printers, not just printer 1, so both save methods rely on this
    // load. Reloading the auxiliary printers' page alone would not refresh formats 2 to 5.
    for (size_t i = 0; i < std::size(kPdFormatos); ++i) {
        QComboBox* l = lista(pd(kPdFormatos[i]));
        l->clear();
        l->addItems(formatos);
        // The format in force, shown (and saved again) as it is even when
        // the list lacks it.
        const QString en_vigor = formato_impresora_en_vigor(pd(kPdClavesFormatos[i]));
        if (!en_vigor.isEmpty() && l->findText(en_vigor, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            l->addItem(en_vigor);
        // With no format in force the list is left without a choice. pd_elige would show the first
        // format, and a save would then store one that nobody picked.
        if (en_vigor.isEmpty())
            l->setCurrentIndex(-1);
        else
            pd_elige(l, en_vigor);
    }

    auto* imprimir = lista(QStringLiteral("comImprimirTickets"));
    imprimir->clear();
    imprimir->addItems({ QStringLiteral("Si"), QStringLiteral("No") });
    // "Si" is the starting choice and stands when nothing is stored or the stored text is not one
    // of the two entries. Only a stored "No" changes what is shown.
    imprimir->setCurrentIndex(0);
    const QString guardado = settings().get(kSeccionTPV, QStringLiteral("ImprimirTickets"));
    if (!guardado.isEmpty() && imprimir->findText(guardado) >= 0)
        imprimir->setCurrentIndex(imprimir->findText(guardado));

    // The five names in one read of the file; a failed read leaves every
    // label with its caption.
    try {
        // The names are fetched as a whole before the first label is touched. A read that throws
        // therefore changes none of them, and the rest of the page, loaded above, stays valid.
        const auto nombres = impresion::dime_nombres_impresoras();
        for (int i = 0; i < impresion::kImpresorasTpv; ++i)
            etiqueta(QStringLiteral("lblNomImpresora%1").arg(i))->setText(nombres[size_t(i)]);
    } catch (const std::exception&) {
    }
}

void frmOpcionesGenerales::carga_opciones_impresoras_auxiliares()
{
    // Covers the boxes of printers 2 to 5. Their format lists have already been filled by
    // carga_opciones_impresoras; what remains is the list for postponed tickets, which treats an
    // unknown value as "Si".
    for (const PdCasillaTpv& c : kPdCasillasAuxiliares)
        casilla(pd(c.control))->setChecked(pd_lee(kSeccionTPV, c.clave) == u"Si");
    auto* aplazados = lista(QStringLiteral("comTicketsAplazados"));
    aplazados->clear();
    aplazados->addItems({ QStringLiteral("Si"), QStringLiteral("No") });
    aplazados->setCurrentIndex(0);
    const QString guardado = settings().get(kSeccionTPV, QStringLiteral("TicketsAplazados"));
    if (!guardado.isEmpty() && aplazados->findText(guardado) >= 0)
        aplazados->setCurrentIndex(aplazados->findText(guardado));
}

void frmOpcionesGenerales::guarda_opciones_impresoras()
{
    // Nothing is written to the settings here. The values are gathered in m_lote, and whoever
    // calls this method has to call escribe() afterwards, be it the save-all or a test button.
    for (const PdCasillaTpv& c : kPdCasillasImpresora1)
        m_lote.pon(kSeccionTPV, pd(c.clave), pd_sino(casilla(pd(c.control))->isChecked()));
    // One tick box feeds two keys: chkActReparto is stored under its own name by the loop above
    // and again as "TicketInmediato". The load reads the first of them, so the two stay equal as
    // long as they are saved together.
    m_lote.pon(kSeccionTPV, QStringLiteral("TicketInmediato"), pd_sino(casilla(QStringLiteral("chkActReparto"))->isChecked()));
    // Four is the number of formats that belong to printer 1 at the head of the tables. Changing
    // the order of kPdFormatos or adding a fifth format for this printer means changing this limit
    // too.
    for (size_t i = 0; i < 4; ++i)
        m_lote.pon(kSeccionTPV, pd(kPdClavesFormatos[i]), lista(pd(kPdFormatos[i]))->currentText());
    m_lote.pon(kSeccionTPV, QStringLiteral("ImprimirTickets"), lista(QStringLiteral("comImprimirTickets"))->currentText());
}

void frmOpcionesGenerales::guarda_opciones_impresoras_auxiliares()
{
    for (const PdCasillaTpv& c : kPdCasillasAuxiliares)
        m_lote.pon(kSeccionTPV, pd(c.clave), pd_sino(casilla(pd(c.control))->isChecked()));
    m_lote.pon(kSeccionTPV, QStringLiteral("FormatoImpresora2"), lista(QStringLiteral("comFormato2"))->currentText());
    m_lote.pon(kSeccionTPV, QStringLiteral("TicketsAplazados"), lista(QStringLiteral("comTicketsAplazados"))->currentText());
    // For printers 3 to 5 the control and the key differ just in their prefix, so both are built
    // from the number: n = 4 stores comFormato4 as "FormatoImpresora4".
    for (int n = 3; n <= 5; ++n)
        m_lote.pon(kSeccionTPV, QStringLiteral("FormatoImpresora%1").arg(n), lista(QStringLiteral("comFormato%1").arg(n))->currentText());
    m_lote.pon(kSeccionTPV, QStringLiteral("CopiasCocina"), valor(QStringLiteral("txtNCopiasCocina50")).toString());
}

void frmOpcionesGenerales::ImprimePrueba(int n)
{
    try {
        // The print reads the stored settings: what the page shows is stored
        // first, by a user who may store, once the window read what it shows.
        if (!lectura_incompleta() && comprueba_acceso_usuario(estado().UsuarioActual, QStringLiteral("C153"))) {
            // The batch is emptied before and after. Values gathered earlier must not be written
            // along with the test, and values written here must not be written again by a later
            // save.
            m_lote = {};
            guarda_opciones_impresoras();
            guarda_opciones_impresoras_auxiliares();
            m_lote.escribe();
            m_lote = {};
        }
        services().processEvents();
        // A number outside 1 to 5 takes the format of printer 1, so a list is always found. The
        // number itself is passed on to prueba_impresora unchanged.
        QComboBox* formato = lista(QStringLiteral("comFormato%1").arg(n >= 1 && n <= 5 ? n : 1));
        impresion::prueba_impresora(n, formato->currentText());
        services().processEvents();
    } catch (const std::exception& e) {
        // When a save step or the print throws, the batch may still hold part of the page.
        // Emptying it keeps those values from being written later by another action.
        m_lote = {};
        muestra_error(e);
    }
}

void frmOpcionesGenerales::abre_impresoras(bool modal)
{
    // Opening the set-up needs the right C153 in both modes. The user is told when it is lacking,
    // and no window is created.
    if (!comprueba_acceso_o_avisa(QStringLiteral("C153")))
        return;
    try {
        if (modal) {
            // One set-up window at a time: one left open beside this one
            // gives way to the modal one.
            if (m_impresoras)
                m_impresoras->close();
            std::unique_ptr<QWidget> ventana(crea_formulario(QStringLiteral("FrmImpresoras")));
            // The unique_ptr owns the window and deletes it. If the window also deleted itself on
            // closing, it would be destroyed twice.
            ventana->setAttribute(Qt::WA_DeleteOnClose, false);
            muestra_modal(ventana.get());
            // The set-up window is gone before the page reads the settings again, so the reload
            // doesn't run beside a live copy of that window.
            ventana.reset();
            // The set-up window stores many of this page's keys.
            try {
                carga_opciones_impresoras();
                carga_opciones_impresoras_auxiliares();
            } catch (const std::exception& e) {
                // A reload that fails leaves the page showing a mixture of old and new values.
                // lectura_fallida reports it and stops the window from saving them.
                lectura_fallida(e, false);
                return;
            }
            desmarca();
        } else {
            // m_impresoras is a QPointer and the window deletes itself when closed, so the pointer
            // is null again after closing and a new window is made. One that is still open is just
            // brought to the front.
            if (!m_impresoras) {
                m_impresoras = crea_formulario(QStringLiteral("FrmImpresoras"));
                m_impresoras->setAttribute(Qt::WA_DeleteOnClose, true);
            }
            m_impresoras->show();
            m_impresoras->raise();
            m_impresoras->activateWindow();
        }
    } catch (const std::exception& e) {
        muestra_error(e);
    }
}

void frmOpcionesGenerales::btnImprimir_Click() { abre_impresoras(true); }
void frmOpcionesGenerales::etiCampo5_Click() { abre_impresoras(false); }

// ---- Cash drawer ----

void frmOpcionesGenerales::aplica_conexion_cajon(TipoConexion tipo)
{
    const bool directa = tipo == TipoConexion::Directa;
    const bool windows = tipo == TipoConexion::Windows;
    const bool programa = tipo == TipoConexion::Programa;
    control(QStringLiteral("frameComCajon"))->setEnabled(directa);
    control(QStringLiteral("comPuerto"))->setEnabled(directa);
    etiqueta(QStringLiteral("etiCampo90"))->setEnabled(directa);
    // The serial fields follow the connection type here and the port in aplica_puerto_cajon. For a
    // direct connection this enables them, and the port has the last word afterwards.
    for (const CampoSerie& s : kSerieCajon) {
        bdCampo[s.campo]->setEnabled(directa);
        etiqueta(QStringLiteral("etiCampo%1").arg(s.campo))->setEnabled(directa);
    }
    control(QStringLiteral("frameCajonControlador"))->setEnabled(windows);
    control(QStringLiteral("comCajonControlador"))->setEnabled(windows);
    if (!programa)
        etiqueta(QStringLiteral("etiCampo1"))->setEnabled(windows);
    auto* codigos = casilla(QStringLiteral("chkCodigosControlCajon"));
    // Changing the connection type always clears the control codes box. A load must therefore
    // choose the type first and restore the stored tick after it, or the tick would be lost.
    codigos->setChecked(false);
    codigos->setEnabled(windows);
    // The models fill the opening sequence wherever one is sent.
    control(QStringLiteral("comModelo"))->setEnabled(!programa);
    control(QStringLiteral("frameCajonPrograma"))->setEnabled(programa);
    control(QStringLiteral("txtPrograma"))->setEnabled(programa);
    marca();
}

void frmOpcionesGenerales::aplica_puerto_cajon()
{
    // Speed, parity and the rest have a meaning for serial ports alone. "COM2" enables the four
    // fields; "LPT1", a device path or an empty box disables them. The comparison minds upper and
    // lower case.
    const bool serie = lista(QStringLiteral("comPuerto"))->currentText().startsWith(QStringLiteral("COM"));
    for (const CampoSerie& s : kSerieCajon) {
        bdCampo[s.campo]->setEnabled(serie);
        etiqueta(QStringLiteral("etiCampo%1").arg(s.campo))->setEnabled(serie);
    }
}

void frmOpcionesGenerales::optCajon_Click(TipoConexion tipo)
{
    // The array is indexed by the numeric value of the type, so its order has to match that of
    // TipoConexion. Used by the radio buttons and also by the load, which is why the button is
    // ticked here explicitly.
    const char* nombres[] = { "optCajonDirecto", "optCajonWindows", "optCajonPrograma" };
    opcion(pd(nombres[int(tipo)]))->setChecked(true);
    aplica_conexion_cajon(tipo);
}

void frmOpcionesGenerales::comPuerto_Click()
{
    marca();
    aplica_puerto_cajon();
}

void frmOpcionesGenerales::comModelo_Click()
{
    marca();
    // A text that matches no known model marks the change and touches nothing else. For a known
    // model the port is proposed first and then the opening sequence goes into field 40, along
    // with the name of the model it came from.
    if (const ModeloCajon* m = busca_modelo_cajon(lista(QStringLiteral("comModelo"))->currentText())) {
        pd_puerto_de_modelo(lista(QStringLiteral("comPuerto")), m->puerto);
        // Called directly so that the serial fields follow the port the model may just have put in
        // the box.
        comPuerto_Click();
        impresion::pon_secuencia_de_modelo(bdCampo[40], m->nombre, m->secuencia);
    }
}

void frmOpcionesGenerales::carga_opciones_cajon()
{
    auto* puerto = lista(QStringLiteral("comPuerto"));
    auto* impresoras = lista(QStringLiteral("comCajonControlador"));
    auto* modelo = lista(QStringLiteral("comModelo"));
    llena_listas_dispositivo(puerto, puertos_cajon(), impresoras, modelo, modelos_cajon());

    const ConexionLeida conexion = lee_conexion_cajon(settings().get(kSeccionTPV, QStringLiteral("ConexionCajon")));
    // Sets the radio button and the enabled state of the groups before any value is restored. It
    // has to come before the tick of chkCodigosControlCajon is read back, because it clears that
    // box.
    optCajon_Click(conexion.tipo);
    if (conexion.tipo == TipoConexion::Windows) {
        // What follows the type in the stored connection depends on the type: the printer's name
        // for Windows, the program's text for an external program. The direct connection uses
        // nothing of it.
        elige_impresora_conexion(impresoras, conexion);
    } else if (conexion.tipo == TipoConexion::Programa) {
        qobject_cast<QLineEdit*>(control(QStringLiteral("txtPrograma")))->setText(conexion.resto);
    }
    // The model stored, or none: a model shown when none is stored would
    // look chosen while "Apertura" holds nothing of it. The port and the
    // sequence show what is stored.
    modelo->setCurrentIndex(modelo->findText(
        settings().get(kSeccionTPV, QStringLiteral("ModeloCajon")), Qt::MatchExactly | Qt::MatchCaseSensitive));
    casilla(QStringLiteral("chkCodigosControlCajon"))->setChecked(
        settings().get(kSeccionTPV, QStringLiteral("UsarCodigosControlCajon")) == u"Si");
    casilla(QStringLiteral("chkAbrirTickets"))->setChecked(settings().get(kSeccionTPV, QStringLiteral("AbrirTickets")) == u"Si");
    impresion::muestra_secuencia_guardada(bdCampo[40], settings().get(kSeccionTPV, QStringLiteral("Texto")));
    // isVisibleTo answers whether the field would show if the window did. The field was hidden
    // when the page was built, so the answer is false and the box gets an empty text.
    bdCampo[15]->setText(bdCampo[15]->isVisibleTo(this) ? settings().get(kSeccionTPV, QStringLiteral("CajonNombreUnico")) : QString());
    QString guardado = settings().get(kSeccionTPV, QStringLiteral("PuertoCajon"));
    // The stored word "Impresora" is shown as the port LPT1. Since the save takes the text of the
    // box, the next one writes "LPT1" in its place.
    if (guardado == u"Impresora")
        guardado = QStringLiteral("LPT1");
    pd_muestra_puerto(puerto, guardado);
    if (conexion.tipo == TipoConexion::Directa)
        aplica_puerto_cajon();
    // An empty setting shows the field's default, and the save applies the same rule to an emptied
    // box. The serial values thus never reach the settings empty as long as the table has a
    // default for them.
    for (const CampoSerie& s : kSerieCajon)
        bdCampo[s.campo]->setText(o_defecto(pd_lee(kSeccionTPV, s.clave), pd(s.defecto)));
}

void frmOpcionesGenerales::guarda_opciones_cajon()
{
    // Direct is what remains when neither of the other two buttons is ticked, and it carries no
    // text.
    TipoConexion tipo = TipoConexion::Directa;
    QString texto;
    if (opcion(QStringLiteral("optCajonWindows"))->isChecked()) {
        tipo = TipoConexion::Windows;
        texto = pd_cola_elegida(lista(QStringLiteral("comCajonControlador")));
    } else if (opcion(QStringLiteral("optCajonPrograma"))->isChecked()) {
        tipo = TipoConexion::Programa;
        texto = valor(QStringLiteral("txtPrograma")).toString();
    }
    m_lote.pon(kSeccionTPV, QStringLiteral("ConexionCajon"), conexion_guardada(tipo, texto));
    // The name field is never shown, so nothing is kept under it.
    m_lote.pon(kSeccionTPV, QStringLiteral("CajonNombreUnico"), QString());
    m_lote.pon(kSeccionTPV, QStringLiteral("ModeloCajon"), lista(QStringLiteral("comModelo"))->currentText());
    m_lote.pon(kSeccionTPV, QStringLiteral("UsarCodigosControlCajon"), pd_sino(casilla(QStringLiteral("chkCodigosControlCajon"))->isChecked()));
    m_lote.pon(kSeccionTPV, QStringLiteral("AbrirTickets"), pd_sino(casilla(QStringLiteral("chkAbrirTickets"))->isChecked()));
    m_lote.pon(kSeccionTPV, QStringLiteral("Texto"), bdCampo[40]->text());
    // The port, the model and the serial values are stored whatever the connection type is.
    // Switching to Windows and back later still finds them.
    m_lote.pon(kSeccionTPV, QStringLiteral("PuertoCajon"), lista(QStringLiteral("comPuerto"))->currentText());
    for (const CampoSerie& s : kSerieCajon)
        m_lote.pon(kSeccionTPV, pd(s.clave), o_defecto(bdCampo[s.campo]->text(), pd(s.defecto)));
}

void frmOpcionesGenerales::btnProbar_Click()
{
    // The drawer opens from the stored settings: storing them needs the
    // right to store, and without it nothing is opened either.
    if (!comprueba_acceso_o_avisa(QStringLiteral("C153")))
        return;
    try {
        // The batch holds just the drawer page, so testing the drawer doesn't store pending edits
        // of other pages. The write must be finished before abre_cajon runs, or the drawer would
        // open with the earlier settings.
        m_lote = {};
        guarda_opciones_cajon();
        m_lote.escribe();
        m_lote = {};
        services().processEvents();
        abre_cajon();
        services().processEvents();
    } catch (const std::exception& e) {
        m_lote = {};
        muestra_error(e);
    }
}

// ---- Customer display ----

void frmOpcionesGenerales::aplica_conexion_visor(TipoConexion tipo)
{
    // The display has two kinds of connection, so anything that is not Windows counts as direct.
    // The control codes box is cleared for both, as on the drawer page, and a load has to restore
    // it afterwards.
    const bool directa = tipo != TipoConexion::Windows;
    control(QStringLiteral("frameComVisor"))->setEnabled(directa);
    control(QStringLiteral("frameVisorControlador"))->setEnabled(!directa);
    control(QStringLiteral("comVisorControlador"))->setEnabled(!directa);
    etiqueta(QStringLiteral("etiCampo86"))->setEnabled(!directa);
    auto* codigos = casilla(QStringLiteral("chkCodigosControlVisor"));
    codigos->setChecked(false);
    codigos->setEnabled(!directa);
    marca();
}

void frmOpcionesGenerales::optVisor_Click(TipoConexion tipo)
{
    opcion(tipo == TipoConexion::Windows ? QStringLiteral("optVisorWindows") : QStringLiteral("optVisorDirecto"))->setChecked(true);
    aplica_conexion_visor(tipo);
}

void frmOpcionesGenerales::comVisorModelo_Click()
{
    marca();
    if (const ModeloVisor* m = busca_modelo_visor(lista(QStringLiteral("comVisorModelo"))->currentText())) {
        pd_puerto_de_modelo(lista(QStringLiteral("comVisor")), kPuertoModeloVisor);
        // Field kCamposModeloVisor[i] receives m->campos[i], so the model's values must be listed
        // in the order of that table. The fields for the number of lines and the like change only
        // if they are in it.
        for (size_t i = 0; i < kCamposModeloVisor.size(); ++i)
            impresion::pon_secuencia_de_modelo(bdCampo[kCamposModeloVisor[i]], m->nombre, m->campos[i]);
    }
}

void frmOpcionesGenerales::carga_opciones_visor()
{
    auto* puerto = lista(QStringLiteral("comVisor"));
    auto* impresoras = lista(QStringLiteral("comVisorControlador"));
    auto* modelo = lista(QStringLiteral("comVisorModelo"));
    llena_listas_dispositivo(puerto, puertos_visor(), impresoras, modelo, modelos_visor());

    const ConexionLeida conexion = lee_conexion_visor(settings().get(kSeccionTPV, QStringLiteral("ConexionVisor")));
    // Goes before the tick boxes are read back because it clears chkCodigosControlVisor, which is
    // restored from its setting a few lines below.
    optVisor_Click(conexion.tipo);
    if (conexion.tipo == TipoConexion::Windows)
        elige_impresora_conexion(impresoras, conexion);
    // An empty model shows "Visor Mc200"; an unknown one the first entry.
    pd_elige(modelo, o_defecto(settings().get(kSeccionTPV, QStringLiteral("VisorModelo")), kModeloVisorInicial));
    casilla(QStringLiteral("chkCodigosControlVisor"))->setChecked(
        settings().get(kSeccionTPV, QStringLiteral("UsarCodigosControlVisor")) == u"Si");
    casilla(QStringLiteral("chkVisor"))->setChecked(settings().get(kSeccionTPV, QStringLiteral("ActivarVisor")) == u"Si");
    casilla(QStringLiteral("chkInvertirLinVisor"))->setChecked(
        settings().get(kSeccionTPV, QStringLiteral("chkInvertirLinVisor")) == u"Si");
    // An empty port shows the first of the list, the display's first port.
    const QString puerto_visor = settings().get(kSeccionTPV, QStringLiteral("PuertoVisor"));
    if (puerto_visor.isEmpty()) {
        // No entry is empty, so the search fails and the first port is shown. The box is then
        // marked as not set by the person, so a model picked later may still replace it. This
        // differs from the drawer, where an empty setting leaves the box empty.
        pd_elige(puerto, puerto_visor);
        impresion::marca_puerto_puesto(puerto, false);
    }
    else
        pd_muestra_puerto(puerto, puerto_visor);
    for (const CampoSerie& s : kSerieVisor)
        bdCampo[s.campo]->setText(o_defecto(pd_lee(kSeccionTPV, s.clave), pd(s.defecto)));
    // The sequences get no default, unlike the serial values above: an empty setting is shown as
    // an empty field, and the save writes it back empty.
    for (const CampoSerie& s : kSecuenciasVisor)
        impresion::muestra_secuencia_guardada(bdCampo[s.campo], pd_lee(kSeccionTPV, s.clave));
}

void frmOpcionesGenerales::guarda_opciones_visor()
{
    // Only the Windows connection stores a text. A direct one is stored as an empty string, with
    // its port and serial values kept under keys of their own.
    const bool windows = opcion(QStringLiteral("optVisorWindows"))->isChecked();
    m_lote.pon(kSeccionTPV, QStringLiteral("ActivarVisor"), pd_sino(casilla(QStringLiteral("chkVisor"))->isChecked()));
    m_lote.pon(kSeccionTPV, QStringLiteral("ConexionVisor"),
        windows ? conexion_guardada(TipoConexion::Windows, pd_cola_elegida(lista(QStringLiteral("comVisorControlador")))) : QString());
    m_lote.pon(kSeccionTPV, QStringLiteral("PuertoVisor"), lista(QStringLiteral("comVisor"))->currentText());
    for (const CampoSerie& s : kSerieVisor)
        m_lote.pon(kSeccionTPV, pd(s.clave), o_defecto(bdCampo[s.campo]->text(), pd(s.defecto)));
    m_lote.pon(kSeccionTPV, QStringLiteral("UsarCodigosControlVisor"), pd_sino(casilla(QStringLiteral("chkCodigosControlVisor"))->isChecked()));
    m_lote.pon(kSeccionTPV, QStringLiteral("chkInvertirLinVisor"), pd_sino(casilla(QStringLiteral("chkInvertirLinVisor"))->isChecked()));
    m_lote.pon(kSeccionTPV, QStringLiteral("VisorModelo"), lista(QStringLiteral("comVisorModelo"))->currentText());
    for (const CampoSerie& s : kSecuenciasVisor)
        m_lote.pon(kSeccionTPV, pd(s.clave), bdCampo[s.campo]->text());
}

void frmOpcionesGenerales::btnVisor_Click()
{
    try {
        // Without the right to store, the user is told and the page is not saved, but the display
        // test below still runs. The drawer's button, by contrast, stops at that point.
        if (comprueba_acceso_o_avisa(QStringLiteral("C153"))) {
            m_lote = {};
            guarda_opciones_visor();
            m_lote.escribe();
            m_lote = {};
        }
        services().processEvents();
        prueba_visor();
        services().processEvents();
    } catch (const std::exception& e) {
        m_lote = {};
        muestra_error(e);
    }
}

// ---- Touch screen ----

void frmOpcionesGenerales::pon_color(int n, int32_t color)
{
    QLabel* muestra = etiqueta(QStringLiteral("etiColor%1").arg(n));
    // The number itself is kept as a property of the label, because an OLE colour can also name a
    // system colour and could not be recovered from the painted one. The palette just shows it:
    // 255, for instance, has red in the lowest byte and appears as pure red.
    muestra->setProperty("color", color);
    QPalette p = muestra->palette();
    p.setColor(QPalette::Window, colorFromOle(uint32_t(color)));
    muestra->setPalette(p);
}

int32_t frmOpcionesGenerales::color_tactil(int n) const
{
    // This property is the swatch's only record of its colour, read by the save and by the colour
    // dialog. A label without it would answer 0, which is why the builder sets a default at once.
    return etiqueta(QStringLiteral("etiColor%1").arg(n))->property("color").toInt();
}

void frmOpcionesGenerales::carga_opciones_tactil()
{
    auto* pantalla = lista(QStringLiteral("comPantalla"));
    const QString tamaño = settings().get(kSeccionTPV, pd("TamañoPantallaTactil"));
    // Two different fallbacks: nothing stored shows the first size, while a stored size that the
    // list lacks shows the second one.
    if (tamaño.isEmpty()) {
        pantalla->setCurrentIndex(0);
    } else {
        const int i = pantalla->findText(tamaño, Qt::MatchExactly | Qt::MatchCaseSensitive);
        pantalla->setCurrentIndex(i >= 0 ? i : 1);
    }
    for (int i = 0; i < int(colores_tactiles().size()); ++i) {
        const ColorTactil& c = colores_tactiles()[size_t(i)];
        const QString guardado = settings().get(kSeccionTPV, pd(c.clave));
        // An empty setting gives the default of the table. A text that texto_a_long refuses gives
        // 0, which is black, and the remaining colours are still loaded.
        int32_t color = c.defecto;
        if (!guardado.isEmpty()) {
            try {
                color = texto_a_long(guardado);
            } catch (const std::exception&) {
                color = 0;
            }
        }
        pon_color(i, color);
    }
    auto* precios = lista(QStringLiteral("comPrecios"));
    const int i = precios->findText(settings().get(kSeccionTPV, QStringLiteral("TarifaPreciosDefecto")),
        Qt::MatchExactly | Qt::MatchCaseSensitive);
    precios->setCurrentIndex(i >= 0 ? i : 0);
    casilla(QStringLiteral("chkBloquearBotonTarifa"))->setChecked(
        settings().get(kSeccionTPV, QStringLiteral("BloquearBotonTarifa")) == u"Si");
}

void frmOpcionesGenerales::guarda_opciones_tactil()
{
    m_lote.pon(kSeccionTPV, pd("TamañoPantallaTactil"), lista(QStringLiteral("comPantalla"))->currentText());
    // texto_color writes the number that texto_a_long reads back on loading, so both must keep
    // agreeing on the text form.
    for (int i = 0; i < int(colores_tactiles().size()); ++i)
        m_lote.pon(kSeccionTPV, pd(colores_tactiles()[size_t(i)].clave), texto_color(color_tactil(i)));
    m_lote.pon(kSeccionTPV, QStringLiteral("TarifaPreciosDefecto"), lista(QStringLiteral("comPrecios"))->currentText());
    m_lote.pon(kSeccionTPV, QStringLiteral("BloquearBotonTarifa"), pd_sino(casilla(QStringLiteral("chkBloquearBotonTarifa"))->isChecked()));
}

void frmOpcionesGenerales::btnColor_Click(int n)
{
    // The dialog starts from the swatch's colour; cancelling changes nothing.
    const auto elegido = services().chooseColor(uint32_t(color_tactil(n)));
    services().processEvents();
    if (!elegido)
        return;
    pon_color(n, int32_t(*elegido));
    marca();
}

// ---- Scale ----

void frmOpcionesGenerales::carga_opciones_balanza()
{
    const bool activa = settings().get(kSeccionTPV, QStringLiteral("ActivarBalanza")) == u"Si";
    casilla(QStringLiteral("chkBalanza"))->setChecked(activa);
    control(QStringLiteral("fraBalanza"))->setVisible(activa);
    casilla(QStringLiteral("chkNoIntrobascula"))->setChecked(settings().get(kSeccionTPV, QStringLiteral("chkNoIntrobascula")) == u"Si");
    auto* puerto = lista(QStringLiteral("cmbsel"));
    const QString guardado = settings().get(kSeccionTPV, QStringLiteral("PuertoBalanza")).trimmed();
    bool ok = false;
    // Examples: " 2 " is trimmed and shows the third port. "99" in a shorter list, an empty text
    // or "COM1" shows the first port. "-1" is what the save writes when no port is chosen, so it
    // is restored as no choice.
    const int posicion = guardado.toInt(&ok);
    // A position outside the list shows the first port.
    if (ok && posicion == -1)
        puerto->setCurrentIndex(-1);
    else
        puerto->setCurrentIndex(ok && posicion >= 0 && posicion < puerto->count() ? posicion : 0);
    qobject_cast<QLineEdit*>(control(QStringLiteral("txtEnviar")))
        ->setText(o_defecto(settings().get(kSeccionTPV, QStringLiteral("EnviarBalanza")), kPeticionBalanza));
    qobject_cast<QLineEdit*>(control(QStringLiteral("txtCorte")))
        ->setText(o_defecto(settings().get(kSeccionTPV, QStringLiteral("EnviarBalanzacorte")), kCorteBalanza));
    qobject_cast<QLineEdit*>(control(QStringLiteral("txtPatronBascula")))
        ->setText(o_defecto(settings().get(kSeccionTPV, QStringLiteral("txtPatronBascula")), kPatronBascula));
}

void frmOpcionesGenerales::guarda_opciones_balanza()
{
    m_lote.pon(kSeccionTPV, QStringLiteral("ActivarBalanza"), pd_sino(casilla(QStringLiteral("chkBalanza"))->isChecked()));
    m_lote.pon(kSeccionTPV, QStringLiteral("chkNoIntrobascula"), pd_sino(casilla(QStringLiteral("chkNoIntrobascula"))->isChecked()));
    // Stores the position in the list, counted from 0, and not the name of the port. Reordering
    // puertos_balanza() would make settings already stored point to another port.
    m_lote.pon(kSeccionTPV, QStringLiteral("PuertoBalanza"), QString::number(lista(QStringLiteral("cmbsel"))->currentIndex()));
    m_lote.pon(kSeccionTPV, QStringLiteral("EnviarBalanza"), valor(QStringLiteral("txtEnviar")).toString());
    m_lote.pon(kSeccionTPV, QStringLiteral("EnviarBalanzacorte"), valor(QStringLiteral("txtCorte")).toString());
    m_lote.pon(kSeccionTPV, QStringLiteral("txtPatronBascula"), valor(QStringLiteral("txtPatronBascula")).toString());
}

void frmOpcionesGenerales::chkBalanza_Click()
{
    marca();
    control(QStringLiteral("fraBalanza"))->setVisible(casilla(QStringLiteral("chkBalanza"))->isChecked());
}

void frmOpcionesGenerales::cmdPrubaBalanza_Click()
{
    // The port object is made on the first test and reused afterwards. Until then MSComm2 is null,
    // which cierra_balanza allows for.
    if (!MSComm2)
        MSComm2 = std::make_unique<PuertoSerieQt>();
    // The list counts from 0 and the ports from 1, so the first entry opens port 1.
    const int puerto = lista(QStringLiteral("cmbsel"))->currentIndex() + 1;
    // Noted before the call, because afterwards the two cases can't be told apart. The message
    // below is for a first attempt that failed and is not repeated when the port was open already.
    const bool ya_abierto = MSComm2->abierto();
    abre_puerto_balanza(*m_etiquetaPeso, int16_t(puerto), *MSComm2, *Timer2, valor(QStringLiteral("txtEnviar")).toString());
    // The poll was not running yet, so a port that did not open is told here.
    if (!ya_abierto && !MSComm2->abierto())
        msgBox(QStringLiteral("No Se ha podido conectar con la bascula"));
    control(QStringLiteral("cmdEnviar"))->setVisible(true);
}

void frmOpcionesGenerales::Timer2_Timer() { lee_peso_balanza(); }

void frmOpcionesGenerales::cierra_balanza()
{
    // Stopping the timer first means no tick can ask for a weight while the port is being given
    // up. The scale code then lets go of the port object, and last of all the port is closed. Both
    // checks allow the call when the page was never built or no test was made.
    if (Timer2)
        Timer2->stop();
    if (!MSComm2)
        return;
    suelta_puerto_balanza(*MSComm2);
    MSComm2->cierra();
}

void frmOpcionesGenerales::cmdEnviar_Click()
{
    cierra_balanza();
    // The close button goes away with the connection, and cmdPrubaBalanza_Click shows it again.
    // Clearing the label keeps an old weight from looking like a current one.
    control(QStringLiteral("cmdEnviar"))->setVisible(false);
    lblMostrar->clear();
}

// ---- Settings profiles ----

void frmOpcionesGenerales::cargarRegistros()
{
    FileRegistro->clear();
    FileRegistro->addItems(lista_perfiles());
}

void frmOpcionesGenerales::CmdGuardarConf_Click()
{
    const auto nombre = services().inputBox(QStringLiteral("Nombre Configuracion"), QStringLiteral("Nombre Configuracion"),
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Cancelling gives no value and accepting an empty box gives an empty one. Both end here
    // without a message. The name offered at first is the current day, which sorts well in the
    // list.
    if (!nombre || nombre->isEmpty())
        return;
    // The name is checked before a path is built from it, since it becomes a file name. An empty
    // answer means it is valid; otherwise the text is the message to show.
    const QString error = valida_nombre_perfil(*nombre);
    if (!error.isEmpty()) {
        msgBox(error, MsgIcon::Exclamation);
        return;
    }
    const QString ruta = ruta_perfil(*nombre + QStringLiteral(".reg"));
    if (QFileInfo::exists(ruta)
        && msgBox(pd("Ya existe la configuración ") + *nombre + pd(". ¿Desea reemplazarla?"), MsgIcon::Question, MsgButtons::YesNo)
            != MsgResult::Yes)
        return;
    services().setBusy(true);
    // The busy state covers just the writing and ends before the result is looked at, so neither
    // message appears while the program shows itself as busy.
    const bool hecho = guarda_perfil(ruta);
    services().setBusy(false);
    if (!hecho) {
        msgBox(QStringLiteral("No se ha podido crear el archivo ") + ruta);
        return;
    }
    msgBox(QStringLiteral("Archivo reg creado en :") + ruta, MsgIcon::Information);
    cargarRegistros();
}

void frmOpcionesGenerales::CmdCargarConf_Click()
{
    QListWidgetItem* elegido = FileRegistro->currentItem();
    if (!elegido) {
        msgBox(pd("Elija una configuración de la lista."), MsgIcon::Exclamation);
        return;
    }
    // Every setting is rewritten: the right to store is needed.
    if (!comprueba_acceso_o_avisa(QStringLiteral("C153")))
        return;
    if (msgBox(pd("¿Desea Cargar esta configuración?") + QStringLiteral("\r\n")
                + pd("Se cerrara el programa para cargar la nueva configuración"),
            MsgIcon::Question, MsgButtons::OkCancel, QStringLiteral("Confirmar Cierre de Caja"))
        != MsgResult::Ok)
        return;
    QString motivo;
    // carga_perfil answers false and explains itself in motivo. In that case the window stays open
    // with its edits, and the program goes on running.
    if (!carga_perfil(ruta_perfil(elegido->text()), &motivo)) {
        msgBox(pd("No se ha podido cargar la configuración ") + elegido->text() + QStringLiteral(": ") + motivo
                + pd(". No se ha cambiado nada."),
            MsgIcon::Critical);
        return;
    }
    // The loaded settings must not be overwritten by this window's edits,
    // and the program ends through the main window's exit (backup included).
    desmarca();
    // The order matters: with the change mark gone, this window closes first and the main window
    // after it. From here on the method uses nothing that belongs to this window.
    close();
    if (QObject* principal = estado().FormularioPrincipal) {
        // Set before the main window is asked to close, so that its closing can read it. The user
        // has already confirmed the exit above.
        principal->setProperty("CerrarSinPreguntar", true);
        if (auto* w = qobject_cast<QWidget*>(principal))
            w->close();
    }
}

void frmOpcionesGenerales::CmdEliminarConf_Click()
{
    QListWidgetItem* elegido = FileRegistro->currentItem();
    if (!elegido) {
        msgBox(pd("Elija una configuración de la lista."), MsgIcon::Exclamation);
        return;
    }
    if (msgBox(pd("¿Desea Eliminar la configuración?"), MsgIcon::Question, MsgButtons::OkCancel,
            QStringLiteral("Confirmar Cierre de Caja"))
        != MsgResult::Ok)
        return;
    const QString ruta = ruta_perfil(elegido->text());
    // A file that can't be removed, also because it no longer exists, gives the message. The list
    // is read again in either case, so it ends up showing what is really in the folder.
    if (!QFile::remove(ruta))
        msgBox(pd("No se ha podido eliminar la configuración ") + elegido->text() + u'.', MsgIcon::Exclamation);
    cargarRegistros();
}

// ---- Calendar ----

void frmOpcionesGenerales::carga_opciones_eventos()
{
    for (const MedidaEventos& m : medidas_eventos()) {
        // An empty default in the table means that the value is worked out by
        // alto_etiqueta_defecto() instead of being a fixed text. Either one is used only when the
        // setting is empty.
        const QString defecto = *m.defecto ? pd(m.defecto) : alto_etiqueta_defecto();
        qobject_cast<QLineEdit*>(control(pd(m.control)))->setText(o_defecto(settings().get(kSeccionEventos, pd(m.clave)), defecto));
    }
    QStringList familias;
    // Without an open database the families are left out and the lists stay empty, but the
    // measures above are still loaded.
    if (m_base)
        familias = entradas_familias(*m_base);
    for (const auto& [nombre, clave] : { std::pair { "comPulseras", "idFamilia" }, std::pair { "comTartas", "idtartas" } }) {
        QComboBox* l = lista(pd(nombre));
        l->clear();
        l->addItems(familias);
        const QString elegida = entrada_familia(familias, pd_lee(kSeccionEventos, clave));
        l->setCurrentIndex(l->findText(elegida));
        // The text found for the stored family need not be an entry of the list.
        // setCurrentIndex(-1) would then leave the box blank, so the text is written explicitly as
        // well.
        l->setEditText(elegida);
    }
}

void frmOpcionesGenerales::guarda_opciones_eventos()
{
    // Boxes show a whole entry, but just its code is stored. An empty box is stored as "0" and
    // doesn't reach extrae_codigo_texto.
    const auto codigo = [this](const char* nombre) {
        const QString texto = lista(pd(nombre))->currentText();
        return QString::number(texto.isEmpty() ? 0 : extrae_codigo_texto(texto));
    };
    m_lote.pon(kSeccionEventos, QStringLiteral("idFamilia"), codigo("comPulseras"));
    m_lote.pon(kSeccionEventos, QStringLiteral("idTartas"), codigo("comTartas"));
    // Measures are stored as typed, with no check that they are numbers. An emptied box is stored
    // empty, and the next load shows its default again.
    for (const MedidaEventos& m : medidas_eventos())
        m_lote.pon(kSeccionEventos, pd(m.clave), valor(pd(m.control)).toString());
}

} // namespace vq::opciones
