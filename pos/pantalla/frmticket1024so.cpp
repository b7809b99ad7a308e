#include "pos/pantalla/frmticket1024so.h"
#include "pos/ticket/reglascomandos.h"

#include "core/errores.h"
#include "core/consultas.h"
#include "core/estado.h"
#include "core/utilidades.h"
#include "platform/db/cursor.h"
#include "platform/db/database.h"
#include "core/formato.h"
#include "forms/entradas.h"
#include "forms/formularios.h"
#include "forms/teclasventana.h"
#include "pos/pantalla/menutpv.h"
#include "pos/pantalla/atajosticket.h"
#include "pos/ticket/inicioticket.h"
#include "core/controllog.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/windowservices.h"
#include "platform/ui/iconos.h"
#include "platform/ui/olecolor.h"
#include "platform/ui/screenarea.h"
#include "pos/pantalla/frmpanelarticulos.h"
#include "pos/pantalla/maquinacambioticket.h"
#include "zumbel/pngbutton.h"
#include "pos/pantalla/frmpanelfamilias.h"
#include "pos/pantalla/frmrejillaticket.h"
#include "pos/ticket/anulacionesimpresora.h"
#include "pos/pantalla/dialogosticket.h"
#include "devices/balanza.h"
#include "devices/puertoserie.h"
#include "devices/visor.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QPainter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

namespace vq::pos {

// The ticket operations other parts of the screen add: a command whose
// operation this build has runs it, any other stays disabled.
#define VQ_OPERACION_TICKET(nombre)                                                                                   \
    if (accion == QLatin1String(#nombre))                                                                              \
        return [](auto& t) -> std::function<void()> {                                                                  \
            if constexpr (requires { t.nombre(); })                                                                    \
                return [&t] { t.nombre(); };                                                                           \
            else                                                                                                       \
                return {};                                                                                             \
        }(m_ticket);

std::function<void()> frmTicket1024So::operacion_ticket(const QString& accion)
{
    VQ_OPERACION_TICKET(btnTerminar_Click)
    VQ_OPERACION_TICKET(btnImprimir_Click)
    VQ_OPERACION_TICKET(mesa)
    VQ_OPERACION_TICKET(abrir_comedor)
    VQ_OPERACION_TICKET(btnPersonas_Click)
    VQ_OPERACION_TICKET(identificar_camarero)
    VQ_OPERACION_TICKET(btnCajon_Click)
    VQ_OPERACION_TICKET(btnComprobante_Click)
    VQ_OPERACION_TICKET(btnImpresora2_Click)
    VQ_OPERACION_TICKET(btnReservas_Click)
    VQ_OPERACION_TICKET(btnFacturarTicket_Click)
    VQ_OPERACION_TICKET(cambiar_cliente)
    VQ_OPERACION_TICKET(btnCierreCaja_Click)
    VQ_OPERACION_TICKET(btnVerAplazados_Click)
    VQ_OPERACION_TICKET(ver_aplazados)
    VQ_OPERACION_TICKET(cancelar_ticket)
    VQ_OPERACION_TICKET(abono_linea)
    return {};
}
#undef VQ_OPERACION_TICKET

namespace {
    // "code - name" for each row of a two-column list.
    QStringList lista_codigo_nombre(db::Database& base, const QString& sql)
    {
        QStringList r;
        for (auto c = base.openCursor(sql); !c->eof(); c->moveNext())
            r << c->value(0).toString() + QStringLiteral(" - ") + c->value(1).toString();
        return r;
    }

    bool fidelizacion_activa()
    {
        bool ok = false;
        const int n = settings().get(kSeccionOpcionesTpv, QStringLiteral("fidelizacion")).trimmed().toInt(&ok);
        return ok && n != 0;
    }

    // A colour number of the settings and the table (a negative number is a
    // system colour, as the file keeps it) as the screen paints it.
    QColor color_numero(int64_t n, const QPalette& paleta) { return colorFromOle(uint32_t(n), paleta); }

    QTabWidget* pestana_unica(QWidget* padre)
    {
        auto* t = new QTabWidget(padre);
        t->addTab(new QWidget, QStringLiteral(" "));
        return t;
    }

    const int kColumnasGuardadas[] = { 0, 1, 4, 5, 6, 7, 8 };

    // The customer display of the terminal behind the ticket's interface.
    class VisorPantallaTicket : public VisorTicket {
    public:
        void muestra_linea_visor(const QString& texto, int linea) override
        {
            vq::muestra_linea_visor(texto, int16_t(linea));
        }
    };

    // One poll of the scale the screen opened; a failing port has already
    // been closed and told by the scale itself.
    class BalanzaPantallaTicket : public BalanzaTicket {
    public:
        std::optional<QString> lee_peso_balanza() override
        {
            vq::lee_peso_balanza();
            return ultimo_peso_balanza();
        }
    };

    // The keypad's number label, where the scale shows the weight.
    class EtiquetaPesoTicket : public EtiquetaPeso {
    public:
        EtiquetaPesoTicket(TicketPantalla& t, QLabel* l)
            : m_t(t)
            , m_l(l)
        {
        }
        QString texto() const override { return m_t.etiNumero; }
        void pon_texto(const QString& texto) override
        {
            m_t.etiNumero = texto;
            if (m_l)
                m_l->setText(texto);
        }

    private:
        TicketPantalla& m_t;
        QLabel* m_l;
    };

    // A drawn button of the screen: its colour, a picture of the image list
    // in a square given in twips, and its caption near the bottom edge (one
    // line `margen` above it, two lines stacked 50 above it; "SALDO" in the
    // upper half).
    class BotonDibujadoTicket : public QPushButton {
    public:
        BotonDibujadoTicket(const QString& texto, int margen, QWidget* padre)
            : QPushButton(texto, padre)
            , m_margen(margen)
        {
        }
        // Picture n of the image list in that square (twips); 0: none.
        void pon_imagen(int numero, const QRectF& cuadro)
        {
            const QString nombre = imagen_lista_ticket(numero);
            const int px = std::max(1, int(cuadro.width() / kTwipsPorPixelTicket));
            m_imagen = nombre.isEmpty() ? QPixmap() : pictureIcon(nombre).pixmap(QSize(px, px));
            m_tenida = QPixmap();
            const double t = kTwipsPorPixelTicket;
            m_cuadro = QRectF(cuadro.x() / t, cuadro.y() / t, cuadro.width() / t, cuadro.height() / t);
            update();
        }
        // The command bar's place: (200, 40), lado x lado.
        void pon_imagen(int numero, double lado) { pon_imagen(numero, QRectF(200, 40, lado, lado)); }
        bool tiene_imagen() const { return !m_imagen.isNull(); }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            const QColor fondo = palette().color(QPalette::Button);
            p.fillRect(rect(), isDown() ? fondo.darker(130) : fondo);
            QColor tinta = captionColorOn(fondo, palette().color(QPalette::ButtonText));
            const QStringList lineas = text().split(u'\n');
            // A caption wider than the button takes a smaller letter, whole.
            QFont letra = font();
            const auto ancho = [&](const QFont& f) {
                int a = 0;
                for (const QString& l : lineas)
                    a = std::max(a, QFontMetrics(f).horizontalAdvance(l));
                return a;
            };
            while (letra.pointSizeF() > 6.0 && ancho(letra) > width() - 4)
                letra.setPointSizeF(letra.pointSizeF() - 0.5);
            const QFontMetrics fm(letra);
            const bool saldo = text() == u"SALDO" && property("Saldo").toBool();
            // Where the caption's first line starts: the picture stays above it.
            const double arriba_rotulo = saldo || text().isEmpty() ? height()
                : lineas.size() > 1 ? height() - 2 * fm.height() - twipsToPixels(50)
                                    : height() - fm.height() - twipsToPixels(m_margen);
            if (!m_imagen.isNull()) {
                const QPixmap& imagen = imagen_sobre(fondo, tinta);
                p.drawPixmap(cuadro_imagen_sobre_rotulo(m_cuadro, arriba_rotulo), imagen, QRectF(imagen.rect()));
            }
            if (!isEnabled())
                tinta.setAlpha(140);
            p.setPen(tinta);
            const auto linea = [&](const QString& texto, const QFont& f, int arriba) {
                p.setFont(f);
                const int ancho = QFontMetrics(f).horizontalAdvance(texto);
                p.drawText(QPoint((width() - ancho) / 2, arriba + QFontMetrics(f).ascent()), texto);
            };
            if (saldo) {
                QFont f = font();
                f.setPointSize(12);
                linea(text(), f, height() / 4 - QFontMetrics(f).height() / 2 + twipsToPixels(50));
                linea(property("Cifra").toString(), f, height() / 2 + twipsToPixels(50));
            } else if (lineas.size() > 1) {
                linea(lineas[0], letra, height() - 2 * fm.height() - twipsToPixels(50));
                linea(lineas[1], letra, height() - fm.height() - twipsToPixels(50));
            } else if (!text().isEmpty()) {
                linea(text(), letra, height() - fm.height() - twipsToPixels(m_margen));
            }
        }

    private:
        // The picture as it stands out from the face: one that would melt
        // into it (a dark picture on a black button: hardly any of its
        // pixels stand out) takes the caption's colour.
        const QPixmap& imagen_sobre(const QColor& fondo, const QColor& tinta)
        {
            if (!m_tenida.isNull() && m_fondoTenida == fondo && m_tinta == tinta)
                return m_tenida;
            QImage img = m_imagen.toImage().convertToFormat(QImage::Format_ARGB32);
            int opacos = 0;
            int destacan = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (const QRgb c = img.pixel(x, y); qAlpha(c) > 128) {
                        ++opacos;
                        const QColor color(c);
                        if (captionColorOn(fondo, color) == color)
                            ++destacan;
                    }
            if (opacos && destacan * 20 < opacos) {
                QPainter pintor(&img);
                pintor.setCompositionMode(QPainter::CompositionMode_SourceIn);
                pintor.fillRect(img.rect(), tinta);
                pintor.end();
                m_tenida = QPixmap::fromImage(img);
            } else {
                m_tenida = m_imagen;
            }
            m_fondoTenida = fondo;
            m_tinta = tinta;
            return m_tenida;
        }

        QPixmap m_imagen;
        QPixmap m_tenida;
        QColor m_fondoTenida;
        QColor m_tinta;
        QRectF m_cuadro;
        int m_margen;
    };

    // A button that cannot be pressed shows its caption faded into its face.
    void apaga_rotulo_inactivo(QPalette& p)
    {
        const QColor cara = p.color(QPalette::Active, QPalette::Button);
        const QColor tinta = p.color(QPalette::Active, QPalette::ButtonText);
        p.setColor(QPalette::Disabled, QPalette::ButtonText,
            QColor((cara.red() + tinta.red()) / 2, (cara.green() + tinta.green()) / 2, (cara.blue() + tinta.blue()) / 2));
    }

    // A caption drawn in a font wider than the designed one would be cut:
    // the font shrinks until the text fits the control's width.
    void ajusta_letra_al_ancho(QWidget* w, const QString& texto, int margen)
    {
        QFont f = w->font();
        while (f.pointSizeF() > 6.0 && QFontMetrics(f).horizontalAdvance(texto) + margen > w->width())
            f.setPointSizeF(f.pointSizeF() - 0.5);
        w->setFont(f);
    }

    // The image buttons of the other-data tab that belong to the general
    // commands (enabled with the ticket).
    const char* const kBotonesGeneralesOtros[] = { "btnCancelar", "btnEliminar", "btnEncontrar", "btnPrimero",
        "btnAnterior", "btnSiguiente", "btnUltimo", "btnAbono", "btnAyuda", "btnDividir" };

    bool ajuste_tpv(const char* clave, const char* valor)
    {
        return settings().get(kSeccionOpcionesTpv, QLatin1String(clave)) == QLatin1String(valor);
    }
} // namespace

frmTicket1024So::frmTicket1024So(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTicket1024So"));
    setWindowTitle(QStringLiteral("TPV Táctil"));
    m_ticket.PrimeraVez = true;
    m_ticket.NotasTicket.clear();
    m_ticket.Descargar = [this] {
        m_saliendo = true;
        close();
    };
    m_ticket.CambiarBotonTerminar = [this](bool m) { CambiarBotonTerminar(m); };
    m_dialogos = std::make_unique<DialogosTicketTactiles>(this);
    m_ticket.dialogos = m_dialogos.get();
    m_ticket.buscador = m_dialogos.get();
    m_anulaciones = std::make_unique<AnulacionesImpresora>();
    m_ticket.anulaciones = m_anulaciones.get();
    inicia_maquina_cambio();
}

frmTicket1024So::~frmTicket1024So()
{
    // The scale keeps our port and timer while it is open.
    if (m_balanza)
        cierra_dispositivos();
}

void frmTicket1024So::setIntAncho(int twips) { m_ticket.setIntAncho(twips); }
void frmTicket1024So::setIntAlto(int twips) { m_ticket.setIntAlto(twips); }
int frmTicket1024So::intAncho() const { return estado().AnchoPantallaTpv; }
int frmTicket1024So::intAlto() const { return estado().AltoPantallaTpv; }

void frmTicket1024So::coloca(QWidget* w, const QRect& twips) { w->setGeometry(twipsToPixels(twips)); }

void frmTicket1024So::setVisible(bool visible)
{
    // The screen is built before it first shows, so every control it makes
    // shows with it.
    if (visible && !m_cargado) {
        m_cargado = true;
        Form_Load();
    }
    QDialog::setVisible(visible);
}

void frmTicket1024So::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_activado)
        return;
    m_activado = true;
    Form_Activate();
}

void frmTicket1024So::Form_Load()
{
    const auto si = [](const char* clave) {
        return settings().get(kSeccionOpcionesTpv, QLatin1String(clave)) == u"Si" ? QStringLiteral("Si")
                                                                                 : QStringLiteral("No");
    };
    m_ticket.OpcionVerificaCamarero = si("VerificaCamarero");
    m_ticket.OpcionMostrarSala = si("MostrarSala");
    m_ticket.NivelPrecio = 1;
    m_ticket.TablaDescuentoCliente = 0;
    m_ticket.ImpuestosCliente = QStringLiteral("I");
    try {
        // The kind names the header table: only a table the file has.
        db::Database& base = base_empresa_abierta();
        if (!base.tableExists(QStringLiteral("Cabecera ") + m_ticket.NombreDocumento))
            m_ticket.NombreDocumento = m_ticket.DocumentoPropio;
        m_ticket.Form_Load();
        m_ticket.comCamareroItems = lista_codigo_nombre(base,
            QStringLiteral("SELECT [Codigo], [Nombre] FROM [Camareros] WHERE [No Mostrar en Tickets] = 0 "
                           "ORDER BY [Codigo]"));
        if (!m_ticket.comCamareroItems.isEmpty())
            m_ticket.comCamarero = m_ticket.comCamareroItems.first();
        m_ticket.comMesaItems
            = lista_codigo_nombre(base, QStringLiteral("SELECT [Codigo], [Nombre] FROM [Mesas] ORDER BY [Codigo]"));
        if (!m_ticket.comMesaItems.isEmpty())
            m_ticket.comMesa = m_ticket.comMesaItems.first();
        if (m_ticket.HayTickets)
            m_ticket.TicketsNavegacion.moveLast();
    } catch (const std::exception& ex) {
        if (!estado().CapturaErrores)
            throw;
        escribe_causa_log(QStringLiteral("frmTicket1024So Form_Load"), ex);
    }
    inicializar_pantalla();
    abre_dispositivos();
    m_cajon = crea_paneles_cajon(this, m_ticket, [this](QPushButton* b, const std::function<void()>& a) { conecta_pulsacion(b, a); });
    m_ticket.muestra_nivel_precios();
    FormularioCargado = true;
}

void frmTicket1024So::inicializar_pantalla()
{
    // The room its opener gave, or the screen it opens on; within that screen.
    const QRect area = screenArea(this);
    const QSize sala = sala_pantalla(estado().AnchoPantallaTpv, estado().AltoPantallaTpv, pixelsToTwips(area.size()));
    m_disposicion = ajustar_pantalla(sala.width(), sala.height());
    const DisposicionTicket& d = m_disposicion;
    // The colours come first: the keys and commands are drawn with them.
    m_colores = lee_colores_pantalla();
    m_ticket.FactorAncho = d.escala.FactorAncho;
    m_ticket.FactorAlto = d.escala.FactorAlto;
    setFixedSize(twipsToPixels(d.PanelTicket.width()), twipsToPixels(d.PanelTicket.bottom() + 1));
    // Maximised: from the screen's top left corner.
    if (!area.isEmpty())
        move(area.topLeft());

    m_ticket.configura_rejilla();
    m_rejilla = new VistaRejillaTicket(m_ticket, this);
    coloca(m_rejilla, d.gridArticulos);

    m_lineas = pestana_unica(this);
    coloca(m_lineas, d.tabLineas);
    m_etiNumero = new QLabel(this);
    m_etiNumero->setObjectName(QStringLiteral("etiNumero"));
    m_etiNumero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    coloca(m_etiNumero, d.etiNumero);
    construye_barra_y_teclado();
    construye_cambio();
    connect(m_rejilla, &VistaRejillaTicket::ticketCambiado, this, &frmTicket1024So::refresca);

    m_etiTotal = new QLabel(this);
    m_etiTotal->setObjectName(QStringLiteral("etiTotal"));
    m_etiTotal->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont grande = m_etiTotal->font();
    grande.setPointSize(20);
    grande.setBold(true);
    m_etiTotal->setFont(grande);
    coloca(m_etiTotal, d.etiTotal);
    m_etiPersonas = new QLabel(this);
    m_etiPersonas->setObjectName(QStringLiteral("etiPersonas"));
    coloca(m_etiPersonas, d.etiPersonas);
    // The ticket's currency, under the total.
    m_etiNombre1 = new QLabel(this);
    m_etiNombre1->setObjectName(QStringLiteral("etiNombre1"));
    m_etiNombre1->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    coloca(m_etiNombre1, rect_moneda_ticket(d.etiTotal));

    m_familias = new PanelFamilias(this);
    coloca(m_familias, d.tabFamilias);
    m_articulos = new PanelArticulos(this);
    DisposicionArticulos da;
    da.FactorAncho = d.escala.FactorAncho;
    da.FactorAlto = d.escala.FactorAlto;
    da.AltoBoton = d.escala.AltoBotonArticulo;
    da.AltoFila = d.escala.AltoFilaArticulo;
    m_articulos->pon_disposicion(da);
    coloca(m_articulos, d.tabArticulos);
    enlaza_paneles_ticket(*m_familias, *m_articulos, m_ticket);
    // A pressed article shows its line and the new totals at once, before
    // any box of the server connection its reads came to learn.
    m_articulos->pulsar_articulo = [this, pulsar = m_articulos->pulsar_articulo](const QString& codigo) {
        const EsperaAvisosConexion espera;
        pulsar(codigo);
        refresca();
    };
    construye_otros_datos();
    construye_directo();

    m_panel = new QLabel(this);
    m_panel->setObjectName(QStringLiteral("PanelTicket"));
    m_panel->setFrameShape(QFrame::Panel);
    coloca(m_panel, d.PanelTicket);

    // Colours and the option-driven state.
    m_colores = lee_colores_pantalla();
    const QPalette paleta = palette();
    const QColor colorFondo = color_numero(m_colores.ColorFondo, paleta);
    const QColor colorMarco = color_numero(m_colores.ColorMarco, paleta);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, colorFondo);
    setPalette(fondo);
    setAutoFillBackground(true);
    for (QWidget* w : { static_cast<QWidget*>(m_articulos), static_cast<QWidget*>(m_familias), m_otros }) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colorMarco);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    // The texts on the window's background, and those on the other-data
    // tab's frame, in the text colour while it stands out from them.
    const QColor colorTexto = color_numero(m_colores.ColorTexto, paleta);
    for (QLabel* l : { m_etiPersonas, m_etiTotal, m_etiNombre1 }) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, captionColorOn(colorFondo, colorTexto));
        l->setPalette(p);
    }
    for (const char* n : { "Label5", "Label13", "Label15", "Label14", "chkCuenta", "etiCampo3", "etiCampo9", "Label12",
             "etiCliente" }) {
        if (QWidget* w = m_controlesOtros.value(QLatin1String(n))) {
            QPalette p = w->palette();
            p.setColor(QPalette::WindowText, captionColorOn(colorMarco, colorTexto));
            w->setPalette(p);
        }
    }
    if (QWidget* precios = m_directo->findChild<QPushButton*>(QStringLiteral("btnPrecios")); precios && m_colores.BloquearBotonTarifa) {
        precios->setEnabled(false);
        m_siempreInactivos.insert(precios);
    }
    // The tab strips in a solid colour: the families' pale yellow on the
    // default background, white everywhere else.
    const bool fondoPropio
        = !settings().get(kSeccionOpcionesTpv, QStringLiteral("ColorFondoTactil")).isEmpty();
    const struct {
        QWidget* pestana;
        QColor color;
        bool conEstilo;
    } pestanas[] = { { m_articulos, Qt::white, false },
        { m_familias, fondoPropio ? QColor(Qt::white) : QColor(240, 240, 192), true }, { m_comandos, Qt::white, true },
        { m_numeros, Qt::white, true }, { m_lineas, Qt::white, true }, { m_directo, Qt::white, true },
        { m_otros, Qt::white, true } };
    for (const auto& x : pestanas) {
        if (x.conEstilo)
            x.pestana->setProperty("MyStyle", 0);
        x.pestana->setProperty("MySolidColor", x.color);
        if (auto* t = qobject_cast<QTabWidget*>(x.pestana))
            t->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { background: %1; }").arg(x.color.name()));
        x.pestana->update();
    }
    m_ticket.PanelTicket[11] = QStringLiteral("Efectivo");
    m_ticket.NombreMonedaPrincipal = m_colores.NombreMonedaPrincipal;
    m_ticket.NombreMonedaSecundaria = m_colores.NombreMonedaSecundaria;
    m_ticket.VisorActivo = m_colores.VisorActivo;
    if (m_ticket.VisorActivo && !m_visor) {
        m_visor = std::make_unique<VisorPantallaTicket>();
        m_ticket.visor = m_visor.get();
        try {
            inicializa_visor();
        } catch (const std::exception& ex) {
            escribe_causa_log(QStringLiteral("frmTicket1024So inicializa_visor"), ex);
        }
    }
}

void frmTicket1024So::construye_barra_y_teclado()
{
    const DisposicionTicket& d = m_disposicion;
    m_comandos = pestana_unica(this);
    coloca(m_comandos, d.tabComandos);
    carga_comandos();
    construye_teclado();
}

void frmTicket1024So::conecta_pulsacion(QPushButton* b, const std::function<void()>& accion)
{
    connect(b, &QPushButton::clicked, this, [this, accion] {
        try {
            accion();
        } catch (const std::exception& ex) {
            // A press that could not read says so, also once the loss of
            // the server was told.
            muestra_error_lectura(ex);
        }
        refresca();
    });
}

void frmTicket1024So::construye_teclado()
{
    const DisposicionTicket& d = m_disposicion;
    m_numeros = pestana_unica(this);
    coloca(m_numeros, d.tabNumeros);
    // The line buttons go on their own tab, made with the screen; the keypad
    // may be built before the screen is (as the benchmark does).
    if (!m_lineas) {
        m_lineas = pestana_unica(this);
        coloca(m_lineas, d.tabLineas);
    }
    const OpcionesTeclado opciones = lee_opciones_teclado();
    const QColor caraTeclas = color_numero(m_colores.ColorFondoBotones, palette());
    const QColor textoTeclas = color_numero(m_colores.ColorTextoBotones, palette());
    for (const BotonTeclado& t : botones_teclado(d.escala.FactorAncho, d.escala.FactorAlto, opciones)) {
        // A tab's child stands from the tab's own corner, over its strip.
        QWidget* pagina = t.EnLineas ? m_lineas : m_numeros;
        QPushButton* b = nullptr;
        if (t.EnLineas) {
            auto* linea = new BotonDibujadoTicket(t.Texto, kMargenRotuloLinea, pagina);
            linea->pon_imagen(t.Imagen, rect_imagen_linea(t.Rect.width(), d.escala.FactorAncho));
            b = linea;
        } else {
            b = new QPushButton(t.Texto, pagina);
        }
        const QString nombre = QLatin1String(t.nombre);
        b->setObjectName(nombre);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        QFont letra(QStringLiteral("MS Reference Sans Serif"));
        letra.setPointSizeF(std::max(1.0f, t.Tamano));
        letra.setBold(t.Negrita);
        b->setFont(letra);
        QPalette p = b->palette();
        const QColor cara = t.Fondo < 0 ? caraTeclas : color_numero(t.Fondo, palette());
        p.setColor(QPalette::Button, cara);
        p.setColor(QPalette::ButtonText, captionColorOn(cara, t.EnLineas ? QColor(Qt::white) : textoTeclas));
        apaga_rotulo_inactivo(p);
        b->setPalette(p);
        b->setAutoFillBackground(true);
        coloca(b, t.Rect);
        if (!t.Ayuda.isEmpty())
            b->setToolTip(t.Ayuda);
        if (!t.Tag.isEmpty())
            b->setProperty("Tag", t.Tag);
        std::function<void()> accion;
        if (nombre.startsWith(QLatin1String("btnNumero"))) {
            const int tag = t.Tag.toInt();
            accion = [this, tag] { m_ticket.btnNumero_Click(tag); };
        } else {
            static const QHash<QString, void (TicketPantalla::*)()> manejadores {
                { QStringLiteral("btnArtCantidad"), &TicketPantalla::btnArtCantidad_Click },
                { QStringLiteral("btnArtPrecio"), &TicketPantalla::btnArtPrecio_Click },
                { QStringLiteral("btnLimpiar"), &TicketPantalla::btnLimpiar_Click },
                { QStringLiteral("btnBorrar"), &TicketPantalla::btnBorrar_Click },
                { QStringLiteral("btnArtEliminar"), &TicketPantalla::btnArtEliminar_Click },
                { QStringLiteral("btnArtDescripcion"), &TicketPantalla::cambiar_descripcion_linea },
                { QStringLiteral("btnArtDetalle"), &TicketPantalla::elegir_detalle_linea },
                { QStringLiteral("btnSubirLinea"), &TicketPantalla::btnSubirLinea_Click },
                { QStringLiteral("btnBajarLinea"), &TicketPantalla::btnBajarLinea_Click },
            };
            if (const auto manejador = manejadores.value(nombre))
                accion = [this, manejador] { (m_ticket.*manejador)(); };
        }
        if (accion)
            conecta_pulsacion(b, accion);
        b->setEnabled(t.Habilitado);
        if (!t.Habilitado)
            m_siempreInactivos.insert(b);
        b->show();
        b->raise();
        if (nombre == u"btnBorrar" && opciones.Invitaciones) {
            // The invitation key takes the backspace key's place; it runs
            // nothing of its own.
            auto* invitaciones = new QPushButton(QStringLiteral("Invitaciones"), pagina);
            invitaciones->setObjectName(QStringLiteral("Command1"));
            invitaciones->setFocusPolicy(Qt::NoFocus);
            invitaciones->setGeometry(b->geometry());
            b->hide();
        }
    }
}

void frmTicket1024So::construye_otros_datos()
{
    m_otros = new QWidget(this);
    m_otros->setObjectName(QStringLiteral("tabOtros"));
    coloca(m_otros, m_disposicion.tabOtros);
    m_otros->hide();
    const DisposicionOtros o = disposicion_otros(m_disposicion);

    // The sixteen image buttons; each runs the ticket's operation of the same
    // name, or stays disabled while this build has none.
    struct Pulsacion {
        const char* boton;
        std::function<void()> accion;
    };
    TicketPantalla& t = m_ticket;
    const Pulsacion pulsaciones[] = {
        { "btnCancelar", [&t] { t.btnCancelar_Click(); } },
        { "btnEliminar", [&t] { t.btnEliminar_Click(); } },
        { "btnEncontrar", [&t] { t.btnEncontrar_Click(); } },
        { "btnAyuda", [] { envia_teclas(QStringLiteral("{F1}")); } },
        { "btnFicheroArticulos", [this] { abre_fichero(QStringLiteral("C41"), QStringLiteral("frmArticulos")); } },
        { "btnFicheroDetalles", [this] { abre_fichero(QStringLiteral("C51"), QStringLiteral("frmDetalles")); } },
        { "btnFicheroClientes", [this] { abre_fichero(QStringLiteral("C51"), QStringLiteral("frmClientes")); } },
        { "btnPrimero", [&t] { t.btnPrimero_Click(); } },
        { "btnAnterior", [&t] { t.btnAnterior_Click(); } },
        { "btnSiguiente", [&t] { t.btnSiguiente_Click(); } },
        { "btnUltimo", [&t] { t.btnUltimo_Click(); } },
        { "btnAbono", [&t] { t.btnAbono_Click(); } },
        { "btnAñadir", [&t] { t.btnAnadir_Click(); } },
        { "btnDestacado", [&t] { t.btnDestacado_Click(); } },
        { "btnDividir", [&t] { t.btnDividir_Click(); } },
        { "btnTeclado", [&t] { t.btnTeclado_Click(); } },
    };
    // "Gastos" goes out through the cash machine, or to the expenses file
    // when this build has that window; otherwise it has nowhere to go.
    const TicketPantalla::DestinoGastos gastos = TicketPantalla::destino_gastos();
    const bool hayGastos = gastos == TicketPantalla::DestinoGastos::Fichero
        ? hay_formulario(QStringLiteral("frmIngresosGastos"))
        : gastos != TicketPantalla::DestinoGastos::Ninguno;
    const QHash<QString, QString> iconos {
        { QStringLiteral("btnTeclado"), QStringLiteral("wallet-open") },
        { QStringLiteral("btnDividir"), QStringLiteral("edit-cut") },
        { QStringLiteral("btnCancelar"), QStringLiteral("dialog-cancel") },
        { QStringLiteral("btnEliminar"), QStringLiteral("edit-delete") },
        { QStringLiteral("btnEncontrar"), QStringLiteral("edit-find") },
        { QStringLiteral("btnAyuda"), QStringLiteral("help-contents") },
        { QStringLiteral("btnFicheroArticulos"), QStringLiteral("view-list-details") },
        { QStringLiteral("btnFicheroDetalles"), QStringLiteral("document-properties") },
        { QStringLiteral("btnPrimero"), QStringLiteral("go-first") },
        { QStringLiteral("btnAnterior"), QStringLiteral("go-previous") },
        { QStringLiteral("btnSiguiente"), QStringLiteral("go-next") },
        { QStringLiteral("btnUltimo"), QStringLiteral("go-last") },
        { QStringLiteral("btnAbono"), QStringLiteral("edit-undo") },
        { QStringLiteral("btnAñadir"), QStringLiteral("exchange-positions") },
        { QStringLiteral("btnDestacado"), QStringLiteral("input-keyboard") },
        { QStringLiteral("btnFicheroClientes"), QStringLiteral("user-identity") },
    };
    QFont letraBoton(QStringLiteral("MS Sans Serif"));
    letraBoton.setPointSizeF(8.25);
    letraBoton.setBold(true);
    for (const BotonOtros& bo : botones_otros()) {
        const QString nombre = QString::fromUtf8(bo.nombre);
        auto* b = new zumbel::PNGButton(m_otros);
        b->setObjectName(nombre);
        b->setCaption(QString::fromUtf8(bo.texto));
        b->setFont(letraBoton);
        b->setForeColor(0xFFFFFF);
        b->setBackColor(zumbel::OleColor(bo.rojo | (bo.verde << 8) | (bo.azul << 16)));
        b->setBorderColor(0);
        b->setPicturePosition(1);
        b->setShowFocusRect(false);
        b->setGradientBackground(false);
        b->setGradientClickActionColorChange(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setPImage(pictureBytes(iconos.value(nombre), 32));
        coloca(b, o.rect(bo.nombre));
        std::function<void()> accion;
        for (const Pulsacion& p : pulsaciones)
            if (std::string_view(p.boton) == bo.nombre)
                accion = p.accion;
        if (nombre == u"btnTeclado" && !hayGastos)
            accion = nullptr;
        if (nombre.startsWith(QLatin1String("btnFichero")))
            b->setEnabled(hay_formulario(QStringLiteral("frm") + nombre.mid(10)));
        if (accion) {
            connect(b, &zumbel::PNGButton::Click, this, [this, accion] {
                try {
                    accion();
                } catch (const std::exception& ex) {
                    muestra_error_lectura(ex);
                }
                refresca();
            });
        } else {
            b->setEnabled(false);
            m_siempreInactivos.insert(b);
        }
        m_controlesOtros.insert(nombre, b);
    }

    // The discount, tip and payment fields and the customer box.
    QFont letraCampo(QStringLiteral("MS Sans Serif"));
    letraCampo.setPointSizeF(13.5);
    letraCampo.setBold(true);
    const auto etiqueta = [&](const char* nombre, const QString& texto, bool grande) {
        auto* l = new QLabel(texto, m_otros);
        l->setObjectName(QLatin1String(nombre));
        if (grande)
            l->setFont(letraCampo);
        coloca(l, o.rect(nombre));
        ajusta_letra_al_ancho(l, texto, 2);
        m_controlesOtros.insert(QLatin1String(nombre), l);
        return l;
    };
    const struct {
        const char* etiqueta;
        const char* texto;
        int campo;
        int largo;
    } campos[] = { { "Label5", "% Dto:", 20, 6 }, { "Label13", "Importe Dto:", 21, 14 },
        { "Label15", "% Propina:", 22, 6 }, { "Label14", "Imp. Propina:", 23, 14 } };
    for (const auto& c : campos) {
        etiqueta(c.etiqueta, QString::fromUtf8(c.texto), true)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        const QString nombre = QStringLiteral("bdCampo%1").arg(c.campo);
        auto* e = new QLineEdit(m_otros);
        e->setObjectName(nombre);
        e->setMaxLength(c.largo);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setFont(letraCampo);
        e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(224, 224, 224); }"));
        coloca(e, o.rect(nombre.toLatin1().constData()));
        const int indice = c.campo;
        // Every edit (a key, Delete, Backspace, a paste) takes the figure
        // the box shows at once, and the figures that follow it show.
        connect(e, &QLineEdit::textEdited, this, [this, indice](const QString& texto) {
            m_ticket.bdCampo_Edit(indice, texto);
            refresca();
        });
        connect(e, &QLineEdit::editingFinished, this, [this, e, indice] {
            // A box left as it was changes nothing: passing through the
            // amount would derive the percentage again from its rounded
            // amount (5 % of 3,30 turning 5,15 %).
            if (m_ticket.editando_cabecera(indice))
                m_ticket.bdCampo_LostFocus(indice);
            // What was typed is the ticket's now: the next ticket's figures
            // replace it even while the box keeps the focus.
            e->setModified(false);
            refresca();
        });
        e->installEventFilter(this);
        m_controlesOtros.insert(nombre, e);
    }
    auto* cuenta = new QCheckBox(QStringLiteral("Entrega a &Cuenta"), m_otros);
    cuenta->setObjectName(QStringLiteral("chkCuenta"));
    cuenta->setFont(letraCampo);
    coloca(cuenta, o.rect("chkCuenta"));
    ajusta_letra_al_ancho(cuenta, QStringLiteral("Entrega a Cuenta"), 24);
    connect(cuenta, &QCheckBox::clicked, this, [this](bool marcada) {
        m_ticket.chkCuenta = marcada;
        m_ticket.chkCuenta_Click();
        refresca();
    });
    m_controlesOtros.insert(QStringLiteral("chkCuenta"), cuenta);
    etiqueta("etiCampo3", QStringLiteral("Entrega:"), true);
    QLabel* entrega = etiqueta("etiImportes3", {}, true);
    entrega->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    entrega->setFrameShape(QFrame::Box);
    entrega->setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 192, 0); background: black; }"));
    etiqueta("etiCampo9", QStringLiteral("Cambio:"), true);
    QLabel* cambio = etiqueta("etiImportes9", {}, true);
    cambio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cambio->setFrameShape(QFrame::Box);
    cambio->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    etiqueta("Label12", QStringLiteral("Datos de Cliente:"), false);
    QLabel* cliente = etiqueta("etiCliente", {}, false);
    cliente->setFrameShape(QFrame::Box);
    cliente->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cliente->setWordWrap(true);
    etiqueta("Label33", {}, false);
}

void frmTicket1024So::construye_directo()
{
    const DisposicionOtros o = disposicion_otros(m_disposicion);
    m_directo = pestana_unica(this);
    m_directo->setObjectName(QStringLiteral("tabDirecto"));
    coloca(m_directo, o.tabDirecto);
    QFont letra(QStringLiteral("MS Sans Serif"));
    letra.setPointSizeF(9.75);
    letra.setBold(true);
    const struct {
        const char* nombre;
        const char* texto;
        const char* ayuda;
        QRect rect;
        QColor fondo;
        void (TicketPantalla::*accion)();
    } botones[] = {
        { "btnPrecios", "", "Elección de Precios", o.btnPrecios, QColor(192, 255, 255), &TicketPantalla::elegir_nivel_precio },
        { "btnComedor", "Sala", "Muestra el comedor", o.btnComedor, QColor(255, 255, 128), &TicketPantalla::btnComedor_Click },
        { "btnBarra", "Barra / Aplazar", "Barra", o.btnBarra, QColor(128, 255, 128), &TicketPantalla::btnBarra_Click },
    };
    for (const auto& x : botones) {
        auto* b = new QPushButton(QString::fromUtf8(x.texto), m_directo);
        b->setObjectName(QLatin1String(x.nombre));
        b->setToolTip(QString::fromUtf8(x.ayuda));
        b->setFont(letra);
        b->setFocusPolicy(Qt::NoFocus);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, x.fondo);
        p.setColor(QPalette::ButtonText, Qt::black);
        apaga_rotulo_inactivo(p);
        b->setPalette(p);
        b->setAutoFillBackground(true);
        coloca(b, x.rect);
        ajusta_letra_al_ancho(b, b->text(), 8);
        const auto accion = x.accion;
        conecta_pulsacion(b, [this, accion] { (m_ticket.*accion)(); });
    }
}

void frmTicket1024So::construye_cambio()
{
    const DisposicionCambio c = disposicion_cambio(m_disposicion, lee_opciones_teclado().CambioGrande);
    m_frmCambio = new QFrame(this);
    m_frmCambio->setObjectName(QStringLiteral("FrmCambio"));
    m_frmCambio->setFrameShape(QFrame::Box);
    m_frmCambio->setAutoFillBackground(true);
    coloca(m_frmCambio, c.FrmCambio);
    const auto etiqueta = [&](const char* nombre, const QString& texto, const QRect& r, float tamano) {
        auto* l = new QLabel(texto, m_frmCambio);
        l->setObjectName(QLatin1String(nombre));
        l->setAlignment(Qt::AlignCenter);
        QFont f = l->font();
        f.setPointSizeF(std::max(1.0f, tamano));
        f.setBold(true);
        l->setFont(f);
        coloca(l, r);
    };
    etiqueta("Label38", QStringLiteral("Total"), c.Label38, c.tamanoLabel38);
    etiqueta("lblTotal", {}, c.lblTotal, c.tamanoTotal);
    etiqueta("Label36", QStringLiteral("Cambio"), c.Label36, c.tamanoLabel36);
    etiqueta("lblCambio", {}, c.lblCambio, c.tamanoCambio);
    m_frmCambio->hide();
}

void frmTicket1024So::refresca_otros()
{
    TicketPantalla& t = m_ticket;
    for (int i = 20; i <= 23; ++i) {
        auto* e = static_cast<QLineEdit*>(m_controlesOtros.value(QStringLiteral("bdCampo%1").arg(i)));
        // A box is left alone only while the person is typing in it, on the
        // ticket it was typed on: another ticket shows its own figures.
        if (e && !(e->isModified() && t.editando_cabecera(i)) && e->text() != t.bdCampo[size_t(i)]) {
            e->setText(t.bdCampo[size_t(i)]);
            e->setModified(false);
        }
        if (e)
            e->setEnabled(t.EdicionHabilitada);
    }
    if (auto* c = static_cast<QCheckBox*>(m_controlesOtros.value(QStringLiteral("chkCuenta")))) {
        c->setChecked(t.chkCuenta);
        c->setEnabled(t.EdicionHabilitada);
    }
    static_cast<QLabel*>(m_controlesOtros.value(QStringLiteral("etiImportes3")))->setText(t.etiImportes[3]);
    static_cast<QLabel*>(m_controlesOtros.value(QStringLiteral("etiImportes9")))->setText(t.etiImportes[9]);
    static_cast<QLabel*>(m_controlesOtros.value(QStringLiteral("etiCliente")))->setText(t.etiCliente);
    // The general commands follow the ticket, the help button also its own
    // switch; a waiter's rights keep theirs off.
    for (const char* n : kBotonesGeneralesOtros) {
        QWidget* b = m_controlesOtros.value(QString::fromUtf8(n));
        if (!b || m_siempreInactivos.contains(b))
            continue;
        const bool activo = std::string_view(n) == "btnAyuda" ? t.EdicionHabilitada || t.btnAyudaHabilitado
                                                              : t.EdicionHabilitada;
        b->setEnabled(activo && t.boton_habilitado(QString::fromUtf8(n)));
    }
    if (auto* precios = m_directo->findChild<QPushButton*>(QStringLiteral("btnPrecios")))
        precios->setText(t.btnPreciosCaption);
    // The customer's loyalty balance under "SALDO".
    if (QPushButton* saldo = m_botones.value(QStringLiteral("btnCalculadora"));
        saldo && saldo->property("Saldo").toBool() && saldo->property("Cifra").toString() != t.btnCalculadora.Tag) {
        saldo->setProperty("Cifra", t.btnCalculadora.Tag);
        saldo->update();
    }

    // The change frame after a payment, over the ticket.
    if (m_frmCambio) {
        const auto pon = [this](const char* nombre, const QString& texto) {
            m_frmCambio->findChild<QLabel*>(QLatin1String(nombre))->setText(texto);
        };
        // The charge writes both amounts when this build has it; until then
        // the frame shows the ticket's total and change.
        [&pon](auto& x) {
            if constexpr (requires { x.lblTotal; x.lblCambio; }) {
                pon("lblTotal", x.lblTotal);
                pon("lblCambio", x.lblCambio);
            } else {
                pon("lblTotal", x.etiImportes[8]);
                pon("lblCambio", x.etiImportes[9]);
            }
        }(t);
        m_frmCambio->setVisible(t.FrmCambioVisible);
        if (t.FrmCambioVisible)
            m_frmCambio->raise();
    }
}

void frmTicket1024So::carga_comandos()
{
    std::vector<FilaComando> filas;
    try {
        filas = lee_comandos_barra();
    } catch (const std::exception& ex) {
        escribe_causa_log(QStringLiteral("frmTicket1024So carga_comandos"), ex);
    }
    QWidget* pagina = m_comandos;
    for (const FilaComando& f : filas) {
        const ComandoBarra* c = busca_comando_barra(f.Comando);
        const bool fidelizacion = fidelizacion_activa();
        auto* b = new BotonDibujadoTicket(rotulo_comando(f.Texto, fidelizacion), m_disposicion.escala.MargenInferiorTexto, pagina);
        b->setObjectName(QLatin1String(c->boton));
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(f.Texto);
        b->setProperty("Tag", f.Comando);
        b->setProperty("Saldo", fidelizacion && f.Imagen == u"Calculadora");
        QFont letra = b->font();
        if (!f.Fuente.isEmpty())
            letra.setFamily(f.Fuente);
        if (f.Tamano > 0)
            letra.setPointSizeF(double(tamano_letra_comando(f.Tamano, m_disposicion.escala)));
        letra.setBold(f.Negrita);
        b->setFont(letra);
        coloca(b, celda_comando(f.Fila, f.Columna, m_disposicion.tabComandos.height(), m_disposicion.escala.FactorAncho));
        // The look by the row's picture name: background, picture, caption colour.
        const AspectoComando a = aspecto_comando(f.Imagen, fidelizacion);
        const QColor cara = color_numero(a.Fondo < 0 ? m_colores.ColorFondoBotones : a.Fondo, palette());
        QPalette p = b->palette();
        p.setColor(QPalette::Button, cara);
        p.setColor(QPalette::ButtonText,
            captionColorOn(cara, color_numero(a.ColorTexto < 0 ? f.ColorTexto : a.ColorTexto, palette())));
        b->setPalette(p);
        b->pon_imagen(a.Imagen, a.ImagenSinEscala ? 680.0 : 680.0 * double(m_disposicion.escala.FactorAncho));
        // A button tells what it does: without a caption and without its
        // picture, the command's name.
        if (b->text().isEmpty() && !b->tiene_imagen())
            b->setText(rotulo_dos_lineas(f.Comando));
        m_botones.insert(QLatin1String(c->boton), b);
        const QString comando = f.Comando;
        std::function<void()> accion = operacion_ticket(QLatin1String(c->accion));
        if (accion) {
        } else if (comando == u"Nuevo Ticket")
            accion = [this] { m_ticket.nuevo_ticket(true); };
        else if (comando == u"Aplazar Ticket")
            accion = [this] { m_ticket.btnAplazarTicket_Click(); };
        else if (comando == u"Notas")
            accion = [this] { m_ticket.editar_notas_ticket(); };
        else if (comando == u"Otros Datos")
            accion = [this] { btnMasDatos_Click(); };
        else if (comando == u"Salir")
            accion = [this] { m_ticket.salir_ticket(); };
        else if (comando == u"Calculadora")
            accion = [this] { btnCalculadora_Click(); };
        else if (comando == u"Cierre Caja" && hay_formulario(QStringLiteral("frmCierreCaja")))
            accion = [this] { btnCierreCaja_Click(); };
        if (accion) {
            m_activos.insert(b);
            conecta_pulsacion(b, accion);
        } else {
            // Its operation is not in this build yet: never a button that
            // does nothing.
            b->setEnabled(false);
        }
        b->setVisible(comando_visible(comando));
    }
}

void frmTicket1024So::Form_Activate()
{
    if (!FormularioCargado || !m_ticket.PrimeraVez)
        return;
    // Runs once: a later activation (a dialog closing) must not load the
    // stored ticket again over what is on the screen.
    m_ticket.PrimeraVez = false;
    try {
        if (!CodigoBusqueda.isEmpty()) {
            bool ok = false;
            const int32_t numero = CodigoBusqueda.toInt(&ok);
            if (ok && m_ticket.TicketsNavegacion.findFirst(numero)) {
                m_ticket.cargar_ticket();
            } else {
                msgBox(QStringLiteral("No se encontró el %1 con número %2").arg(m_ticket.TextosDocumento[1], CodigoBusqueda),
                    MsgIcon::Information, MsgButtons::Ok, windowTitle());
            }
        } else {
            m_ticket.nuevo_ticket(false);
            // The cover lies over the screen while the panels are built.
            auto* picFondo = new QLabel(this);
            picFondo->setObjectName(QStringLiteral("picFondo"));
            picFondo->setAlignment(Qt::AlignCenter);
            picFondo->setAutoFillBackground(true);
            picFondo->setText(QStringLiteral("Inicializando Terminal ...\n\nEspere un momento por favor ..."));
            picFondo->setGeometry(rect());
            picFondo->show();
            picFondo->raise();
            picFondo->repaint();
            m_familias->carga_familias(m_disposicion.escala.FactorAncho, m_disposicion.escala.FactorAlto);
            carga_articulos_primera_familia(*m_familias, *m_articulos);
            QCoreApplication::processEvents();
            if (PausaPortada > 0)
                QThread::msleep(ulong(PausaPortada));
            delete picFondo;
        }
    } catch (const std::exception& ex) {
        muestra_error(ex);
    }
    // From the first moment the waiter identified last on this till works
    // under his own rights, as when he is chosen; a stored ticket the screen
    // opens on shows its own waiter and lends him none of his.
    m_ticket.limita_derechos(m_ticket.camarero_ticket_nuevo());
    vigila_teclas(this);
    refresca();
    // A terminal without a number of its own is told so at once.
    if (!m_ticket.AvisoTerminal.isEmpty())
        msgBox(m_ticket.AvisoTerminal, MsgIcon::Information, MsgButtons::Ok, windowTitle());
    // The keyboard starts on the grid, in its current cell, so the search key
    // and a reader's codes reach it from the first moment.
    if (m_rejilla && m_rejilla->isEnabled() && m_ticket.foco != FocoTicket::Otro) {
        activateWindow();
        QWidget* foco = m_ticket.foco == FocoTicket::Edicion && m_rejilla->txtEdit()->isVisible()
            ? static_cast<QWidget*>(m_rejilla->txtEdit())
            : m_rejilla;
        foco->setFocus(Qt::OtherFocusReason);
    }
}

void frmTicket1024So::aplica_grupos()
{
    // The command groups follow the ticket's state; a button whose operation
    // this build lacks stays disabled whatever the group says, and one whose
    // command the waiter's rights refuse stays off whatever enables it.
    const bool todo = m_ticket.EdicionHabilitada;
    const EstadoComandos estado = estado_comandos(m_ticket);
    QSet<QString> puestos { QStringLiteral("btnTerminar") };
    const auto pon = [this, &puestos](const char* nombre, bool habilitado) {
        const QString n = QLatin1String(nombre);
        puestos.insert(n);
        if (QPushButton* b = m_botones.value(n))
            b->setEnabled(habilitado && m_activos.contains(b) && m_ticket.boton_habilitado(n));
    };
    for (const ComandoTicket c : { ComandoTicket::Imprimir, ComandoTicket::Cajon, ComandoTicket::Cliente })
        pon(boton_comando_ticket(c), todo && regla_comando(estado, c).habilitado);
    pon("btnNuevo", todo || m_ticket.btnNuevoHabilitado);
    pon("btnSalir", todo || m_ticket.btnSalirHabilitado);
    for (auto it = m_botones.cbegin(); it != m_botones.cend(); ++it)
        if (!puestos.contains(it.key()))
            it.value()->setEnabled(m_activos.contains(it.value()) && m_ticket.boton_habilitado(it.key()));
    // Cobrar also as the ticket's state allows: never on a ticket with
    // nothing to charge or charged already.
    if (QPushButton* b = m_botones.value(QStringLiteral("btnTerminar")); b && m_activos.contains(b))
        CambiarBotonTerminar(todo && m_ticket.btnTerminarHabilitado
            && regla_comando(estado, ComandoTicket::Cobrar).habilitado);
    if (m_rejilla)
        m_rejilla->setEnabled(todo);
    // The line buttons with the ticket, the keypad's and the direct ones as
    // built; an option may keep one off.
    for (QTabWidget* pagina : { m_lineas, m_numeros, m_directo }) {
        if (!pagina)
            continue;
        const bool conTicket = pagina == m_lineas;
        for (QPushButton* b : pagina->findChildren<QPushButton*>())
            b->setEnabled((todo || !conTicket) && !m_siempreInactivos.contains(b)
                && m_ticket.boton_habilitado(b->objectName()));
    }
}

void frmTicket1024So::refresca()
{
    if (m_rejilla)
        m_rejilla->refresca();
    m_ticket.calcula_totales();
    m_etiTotal->setText(m_ticket.etiImportes[8]);
    m_etiNumero->setText(m_ticket.etiNumero);
    m_etiPersonas->setText(m_ticket.PanelTicket[5]);
    m_etiNombre1->setText(m_ticket.etiNombre1);
    m_etiNombre1->setEnabled(m_ticket.EdicionHabilitada);
    QStringList panel;
    for (int i = 1; i < int(m_ticket.PanelTicket.size()); ++i)
        if (!m_ticket.PanelTicket[size_t(i)].isEmpty())
            panel << m_ticket.PanelTicket[size_t(i)];
    m_panel->setText(panel.join(QStringLiteral("   ")));
    aplica_grupos();
    refresca_otros();
    refresca_tarjeta();
    m_cajon.refresca(m_ticket);
}

void frmTicket1024So::abre_dispositivos()
{
    // Card reader: the overlay lies over the whole screen while a card is
    // awaited; what the reader sends is read every 100 ms.
    m_frmredif = new QWidget(this);
    m_frmredif->setObjectName(QStringLiteral("frmredif"));
    m_frmredif->setAutoFillBackground(true);
    m_frmredif->setGeometry(rect());
    m_lblMensaje = new QLabel(m_frmredif);
    m_lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    m_lblMensaje2 = new QLabel(m_ticket.frmredif.lblMensaje2, m_frmredif);
    m_lblMensaje2->setObjectName(QStringLiteral("lblMensaje2"));
    for (QLabel* l : { m_lblMensaje, m_lblMensaje2 }) {
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(0, 0, width(), 40);
    }
    m_lblMensaje->move(0, std::max(0, height() / 2 - 40 - twipsToPixels(1000)));
    m_lblMensaje2->move(0, m_lblMensaje->y() + 40 + twipsToPixels(100));
    auto* desactivar = new QPushButton(QStringLiteral("Desactivar"), m_frmredif);
    desactivar->setObjectName(QStringLiteral("CmdDesactivarTarjeta"));
    desactivar->setFocusPolicy(Qt::NoFocus);
    desactivar->adjustSize();
    desactivar->move(0, height() - desactivar->height());
    connect(desactivar, &QPushButton::clicked, this, [this] {
        m_ticket.CmdDesactivarTarjeta_Click();
        refresca_tarjeta();
    });
    bool ok = false;
    if (settings().get(kSeccionOpcionesTpv, QStringLiteral("chkpanico")).trimmed().toInt(&ok) == 1 && ok)
        desactivar->setVisible(false);
    m_frmredif->hide();
    m_tmrMensaje = new QTimer(this);
    m_tmrMensaje->setSingleShot(true);
    m_tmrMensaje->setInterval(500);
    connect(m_tmrMensaje, &QTimer::timeout, this, [this] {
        m_ticket.tmrMensaje_Timer();
        refresca_tarjeta();
    });
    if (ajuste_tpv("Tarjeta", "1")) {
        m_lectorTarjeta = abre_lector_tarjeta();
        m_ticket.MSComm2 = m_lectorTarjeta.get();
        if (m_lectorTarjeta) {
            m_timerTarjeta = new QTimer(this);
            m_timerTarjeta->setInterval(100);
            connect(m_timerTarjeta, &QTimer::timeout, this, [this] {
                m_ticket.MSComm2_OnComm();
                refresca_tarjeta();
            });
            m_timerTarjeta->start();
        }
    }

    // Scale: polled every 300 ms while the ticket lets it.
    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    connect(m_timer2, &QTimer::timeout, this, [this] {
        if (!m_ticket.Timer2)
            return;
        m_ticket.Timer2_Timer();
        m_etiNumero->setText(m_ticket.etiNumero);
    });
    const QString puerto = settings().get(kSeccionOpcionesTpv, QStringLiteral("PuertoBalanza")).trimmed();
    if (ajuste_tpv("ActivarBalanza", "Si") && !puerto.isEmpty()) {
        m_puertoBalanza = std::make_unique<PuertoSerieQt>();
        m_etiquetaPeso = std::make_unique<EtiquetaPesoTicket>(m_ticket, m_etiNumero);
        m_balanza = std::make_unique<BalanzaPantallaTicket>();
        m_ticket.balanza = m_balanza.get();
        abre_puerto_balanza(*m_etiquetaPeso, int16_t(puerto.toInt() + 1), *m_puertoBalanza, *m_timer2,
            settings().get(kSeccionOpcionesTpv, QStringLiteral("EnviarBalanza")));
        m_ticket.Timer2 = m_timer2->isActive();
    }
}

void frmTicket1024So::cierra_dispositivos()
{
    if (m_balanza && ajuste_tpv("ActivarBalanza", "Si"))
        cierra_puerto_balanza();
    m_ticket.Timer2 = false;
    if (m_timer2)
        m_timer2->stop();
    if (m_timerTarjeta)
        m_timerTarjeta->stop();
}

void frmTicket1024So::refresca_tarjeta()
{
    if (!m_frmredif)
        return;
    m_lblMensaje->setText(m_ticket.frmredif.lblMensaje);
    m_lblMensaje2->setText(m_ticket.frmredif.lblMensaje2);
    if (m_ticket.frmredif.Visible != m_frmredif->isVisible()) {
        m_frmredif->setGeometry(rect());
        m_frmredif->setVisible(m_ticket.frmredif.Visible);
        if (m_ticket.frmredif.Visible)
            m_frmredif->raise();
    }
    if (m_ticket.tmrMensaje && !m_tmrMensaje->isActive())
        m_tmrMensaje->start();
}

void frmTicket1024So::btnMasDatos_Click()
{
    QPushButton* b = m_botones.value(QStringLiteral("btnMasDatos"));
    const bool verOtros = b ? b->property("Tag").toString() == u"Otros Datos" : !m_otros->isVisible();
    if (b) {
        b->setText(rotulo_dos_lineas(verOtros ? QStringLiteral("Ver TPV Táctil") : QStringLiteral("Ver Otros Datos")));
        static_cast<BotonDibujadoTicket*>(b)->pon_imagen(24, 680.0 * double(m_disposicion.escala.FactorAncho));
        b->setProperty("Tag", verOtros ? QStringLiteral("TPV") : QStringLiteral("Otros Datos"));
    }
    m_otros->setVisible(verOtros);
    m_articulos->setVisible(!verOtros);
    if (verOtros)
        return;
    // Back in the touch view the new-ticket command runs, saving a parked
    // ticket first; a new ticket that already has lines stays on the screen.
    if (m_ticket.TicketNuevo && m_ticket.hay_lineas_rejilla())
        return;
    m_ticket.nuevo_ticket(true);
    refresca();
}

void frmTicket1024So::CambiarBotonTerminar(bool modificado)
{
    QPushButton* b = m_botones.value(QStringLiteral("btnTerminar"));
    if (!b)
        return;
    static_cast<BotonDibujadoTicket*>(b)->pon_imagen(modificado ? 21 : 25, 680.0 * double(m_disposicion.escala.FactorAncho));
    b->setText(QStringLiteral("Cobrar"));
    b->setEnabled(modificado);
}

void frmTicket1024So::abre_fichero(const QString& derecho, const QString& formulario)
{
    if (!comprueba_acceso_o_avisa(derecho))
        return;
    if (!hay_formulario(formulario))
        return;
    services().setBusy(true);
    std::unique_ptr<QWidget> f = crea_formulario_propio(formulario);
    muestra_modal(f.get());
    services().setBusy(false);
}

void frmTicket1024So::btnCalculadora_Click()
{
    bool ok = false;
    const int fidelizacion = settings().get(kSeccionOpcionesTpv, QStringLiteral("fidelizacion")).trimmed().toInt(&ok);
    if (ok && fidelizacion != 0) {
        // Loyalty: the button spends the customer's balance on the ticket.
        m_ticket.AplicarSaldo();
        return;
    }
    // A fixed program, started directly: no shell sees any text of ours.
    if (!services().startProgram(QStringLiteral("gnome-calculator"), {}, false))
        msgBox(QStringLiteral("No se ha podido abrir la calculadora."), MsgIcon::Critical);
}

void frmTicket1024So::btnCierreCaja_Click()
{
    // The shift window first, then the closing of the terminal's till,
    // whatever the shift window answered. The closing lives above this
    // folder: it is reached by its name.
    std::unique_ptr<QWidget> turno = crea_formulario_propio(QStringLiteral("frmInicioTicket"));
    muestra_modal(turno.get());
    turno.reset();
    std::unique_ptr<QWidget> cierre = crea_formulario_propio(QStringLiteral("frmCierreCaja"));
    pon_entrada(cierre.get(), EntradaVentana::CajaActual,
        int(texto_a_long(settings().get(QStringLiteral("Tickets"), QStringLiteral("UltimaCaja")))));
    muestra_modal(cierre.get());
}

void frmTicket1024So::guarda_anchos_columnas()
{
    if (!m_rejilla)
        return;
    for (int c : kColumnasGuardadas) {
        if (c >= m_rejilla->columnCount())
            continue;
        settings().save(QStringLiteral("Opciones"), QStringLiteral("AnchoCol%1Ticket").arg(c),
            QString::number(m_rejilla->twips_columna(m_rejilla->columnWidth(c))));
    }
}

void frmTicket1024So::closeEvent(QCloseEvent* e)
{
    // The cash machine is stopped whatever else the closing does.
    if (!m_maquinaDetenida) {
        m_maquinaDetenida = true;
        detiene_maquina_cambio();
    }
    if (FormularioCargado && !m_cerrando) {
        m_cerrando = true;
        guarda_anchos_columnas();
        cierra_dispositivos();
    }
    QDialog::closeEvent(e);
}

void frmTicket1024So::reject()
{
    // Esc moves between fields; the screen closes through its exit command
    // (a dialog's close goes through here too).
    if (m_saliendo)
        QDialog::reject();
}

void frmTicket1024So::vigila_teclas(QWidget* w)
{
    for (QWidget* hijo : w->findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

bool frmTicket1024So::ejecuta_atajo(const QString& accion)
{
    TicketPantalla& t = m_ticket;
    if (accion == u"cerrar_y_guardar") {
        // Closing stores the ticket as charged: as Cobrar, never a ticket
        // with nothing to charge.
        if (comando_rechazado(t, ComandoTicket::Cobrar))
            return true;
        // A payment kept on screen after its save failed or was left
        // unknown is stored by its charge, whole and once: the customer's
        // credit, the final receipts and the orders go with it.
        if (t.Estado == TicketPantalla::EstadoTicket::Cobrando) {
            t.btnTerminar_Click();
            return true;
        }
        if (!t.guarda_lo_visto_en_cocina(texto_a_long(t.bdCampo[0])) || !t.resuelve_cocina_antes_de_cobro())
            return true;
        t.UltimoTicketGuardado = 0;
        t.pon_estado(TicketPantalla::EstadoTicket::Cerrado);
        if (t.guarda_ticket())
            t.envia_comandas_tras_cobro(t.UltimoTicketGuardado, false);
    } else if (accion == u"btnNuevo_Click") {
        t.btnNuevo_Click();
    } else if (accion == u"cancelar_ticket") {
        t.btnCancelar_Click();
    } else if (accion == u"borrar_ticket") {
        t.borrar_ticket();
    } else if (accion == u"ir_ticket_anterior") {
        t.mueve_ticket_anterior();
    } else if (accion == u"ir_primer_ticket") {
        t.mueve_primer_ticket();
    } else if (accion == u"ir_ticket_siguiente") {
        t.mueve_ticket_siguiente();
    } else if (accion == u"ir_ultimo_ticket") {
        t.mueve_ultimo_ticket();
    } else if (accion == u"nuevo_articulo") {
        if (!t.EdicionHabilitada)
            return false;
        t.btnArtNuevo_Click();
    } else if (accion == u"eliminar_articulo") {
        // As its button, which the settings may keep off; the waiter's
        // right refused says so and the key goes on.
        auto* b = findChild<QPushButton*>(QStringLiteral("btnArtEliminar"));
        if (!b || m_siempreInactivos.contains(b) || !t.EdicionHabilitada)
            return false;
        if (!t.permite_derecho(QStringLiteral("btnArtEliminar")))
            return false;
        t.btnArtEliminar_Click();
    } else if (accion == u"buscar_ticket") {
        t.buscar_ticket();
    } else if (accion == u"salir_ticket") {
        t.salir_ticket();
    } else if (accion == u"cambiar_descripcion_linea") {
        t.cambiar_descripcion_linea();
    } else if (accion == u"btnArtCantidad_Click") {
        t.btnArtCantidad_Click();
    } else if (accion == u"btnArtPrecio_Click") {
        t.btnArtPrecio_Click();
    } else if (accion == u"btnCalculadora_Click") {
        btnCalculadora_Click();
    } else if (accion == u"btnCierreCaja_Click") {
        btnCierreCaja_Click();
    } else if (accion == u"abrir_cajon") {
        abre_cajon_registrado();
    } else if (accion == u"reimprimir_ticket") {
        t.reimprimir_ticket();
    } else if (accion == u"aplazar_ticket") {
        t.btnAplazarTicket_Click();
    } else if (auto op = operacion_ticket(accion)) {
        op();
    } else {
        return false;
    }
    return true;
}

void frmTicket1024So::abre_cajon_registrado()
{
    // The log row comes first, so an opening is recorded even when the
    // drawer then fails.
    const auto codigo = [](const QString& texto) {
        const int guion = texto.indexOf(QLatin1String(" - "));
        bool ok = false;
        const int n = (guion < 0 ? QString() : texto.left(guion)).trimmed().toInt(&ok);
        return ok ? n : 0;
    };
    bool ok = false;
    const int32_t ticket = m_ticket.bdCampo[0].trimmed().toInt(&ok);
    auditoria::registra_log_usuario(kOperacionAbrirCajonTeclado, codigo(m_ticket.comCamarero), ok ? ticket : 0,
        QStringLiteral(" "), QStringLiteral("Abrir Cajon"), 0, Currency(), Currency(), Currency());
    dispositivos_turno().abre_cajon();
}

bool frmTicket1024So::eventFilter(QObject* o, QEvent* e)
{
    // A click on a header box brings the keypad over it.
    if (e->type() == QEvent::MouseButtonRelease && o->objectName().startsWith(QLatin1String("bdCampo"))
        && static_cast<QWidget*>(o)->isEnabled()) {
        m_ticket.bdCampo_Click(o->objectName().mid(7).toInt());
        refresca();
        return false;
    }
    if (e->type() != QEvent::KeyPress || !isVisible() || !m_cargado || tecla_de_paso(this, e))
        return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // A header figure box types the point as its figure takes it.
    if (auto* caja = qobject_cast<QLineEdit*>(o); caja && caja->objectName().startsWith(QLatin1String("bdCampo2"))
        && k->text().size() == 1) {
        const QChar c = m_ticket.caracter_cabecera(caja->objectName().mid(7).toInt(), k->text().at(0));
        if (c != k->text().at(0)) {
            teclea_en_su_lugar(caja, *k, c);
            return true;
        }
    }
    int mascara = 0;
    if (k->modifiers() & Qt::ShiftModifier)
        mascara |= kMascaraShift;
    if (k->modifiers() & Qt::ControlModifier)
        mascara |= kMascaraCtrl;
    if (k->modifiers() & Qt::AltModifier)
        mascara |= kMascaraAlt;
    int tecla = k->key();
    // The plus of the main keyboard is a character, not a command.
    if (tecla == Qt::Key_Plus && !(k->modifiers() & Qt::KeypadModifier))
        tecla = 0;
    // F1 runs no command of the screen; it answers with the program's help.
    if (k->key() == Qt::Key_F1 && mascara == 0) {
        muestra_ayuda(objectName());
        return true;
    }
    const AtajoTicket a = atajo_ticket(tecla, mascara);
    if (!a.accion.isEmpty()) {
        bool corrio = false;
        try {
            corrio = ejecuta_atajo(a.accion);
            if (a.cambiarCliente) {
                if (auto op = operacion_ticket(QStringLiteral("cambiar_cliente"))) {
                    op();
                    corrio = true;
                }
            }
        } catch (const std::exception& ex) {
            muestra_error_lectura(ex);
        }
        refresca();
        if (a.consumo == ConsumoTecla::Siempre || (a.consumo == ConsumoTecla::SiCorre && corrio))
            return true;
        return deja_pasar_tecla(this, o, e) || QDialog::eventFilter(o, e);
    }
    // Enter and Esc move between the fields, except in the grid and its
    // edit box, which take them themselves.
    QWidget* foco = focusWidget();
    const bool enRejilla = foco && m_rejilla && (foco == m_rejilla || foco == m_rejilla->txtEdit());
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !enRejilla) {
        focusNextPrevChild(true);
        return true;
    }
    if (k->key() == Qt::Key_Escape && !(foco && m_rejilla && foco == m_rejilla->txtEdit())) {
        if (foco && foco->objectName() == u"bdCampo0") {
            if (auto op = operacion_ticket(QStringLiteral("cancelar_ticket")))
                op();
            else
                m_ticket.cancela_ticket();
            refresca();
        } else {
            focusNextPrevChild(false);
        }
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void frmTicket1024So::keyPressEvent(QKeyEvent* e)
{
    // Keys reaching the window itself (nothing focused) take the same way.
    if (!eventFilter(this, e))
        QDialog::keyPressEvent(e);
}

} // namespace vq::pos
