#include "forms/formularios.h"
#include "forms/entradas.h"
#include "forms/ventanas.h"

#include "platform/context.h"
#include "platform/ui/iconos.h"

#include "platform/error.h"
#include "platform/vbruntime.h"
#include "platform/windowservices.h"
#include "core/consultas.h"
#include "core/errores.h"
#include "core/estado.h"
#include "core/formato.h"
#include "core/importetecleado.h"
#include "core/utilidades.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLocale>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace vq {

namespace {

    struct RegistroFormularios {
        QHash<QString, FabricaFormulario> fabricas;
    };
    QHash<QString, FabricaFormulario>& registro() { return context().part<RegistroFormularios>().fabricas; }

    constexpr int kRolImagen = Qt::UserRole + 1;

    QString texto_de(const QWidget* w)
    {
        if (auto* e = qobject_cast<const QLineEdit*>(w))
            return e->text();
        if (auto* c = qobject_cast<const QComboBox*>(w))
            return c->currentText();
        if (auto* t = qobject_cast<const QTextEdit*>(w))
            return t->toPlainText();
        if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
            return p->toPlainText();
        if (auto* l = qobject_cast<const QLabel*>(w))
            return l->text();
        return {};
    }

    void pon_texto(QWidget* w, const QString& texto)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(texto);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(texto);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentText(texto);
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->setPlainText(texto);
    }

    QString texto_activo() { return texto_de(QApplication::focusWidget()); }

    QAction* accion(QToolBar* barra, const QString& clave)
    {
        for (QAction* a : barra->actions())
            if (a->objectName() == clave)
                return a;
        throw VqError(err::ItemNotFound, QStringLiteral("Elemento no encontrado en esta colección (%1)").arg(clave));
    }

    // The windows opened here must declare the inputs they are given.
    void pon_propiedad(QObject* o, EntradaVentana e, const QVariant& valor)
    {
        if (!admite_entrada(o, e))
            throw VqError(438,
                QStringLiteral("El objeto no admite esta propiedad o método (%1)")
                    .arg(QLatin1String(nombre_entrada(e))));
        pon_entrada(o, e, valor);
    }

    void envia_tecla(Qt::Key tecla, Qt::KeyboardModifiers mods)
    {
        QWidget* destino = QApplication::focusWidget();
        if (!destino)
            destino = QApplication::activeWindow();
        if (!destino)
            return;
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyPress, tecla, mods));
        QCoreApplication::postEvent(destino, new QKeyEvent(QEvent::KeyRelease, tecla, mods));
    }

    // Quick-add record forms by table.
    QString formulario_alta(const QString& tabla)
    {
        static const QHash<QString, QString> t {
            { QStringLiteral("Articulos"), QStringLiteral("frmArticulos") },
            { QStringLiteral("Clientes"), QStringLiteral("frmClientes") },
            { QStringLiteral("Proveedores"), QStringLiteral("frmProveedores") },
            { QStringLiteral("Familias"), QStringLiteral("frmFamilias") },
            { QStringLiteral("Salones"), QStringLiteral("frmSalones") },
            { QStringLiteral("Ofertas"), QStringLiteral("frmOfertas") },
            { QStringLiteral("Formas de Pago"), QStringLiteral("frmFormasPago") },
            { QStringLiteral("Camareros"), QStringLiteral("frmCamareros") },
            { QStringLiteral("Mesas"), QStringLiteral("frmMesas") },
            { QStringLiteral("Cajas"), QStringLiteral("frmcajas") },
        };
        return t.value(tabla);
    }

    // Editors that abre_ficha_registro opens, by the name given.
    QString formulario_ficha(const QString& nombre)
    {
        static const QHash<QString, QString> t {
            { QStringLiteral("frmArticulos"), QStringLiteral("frmArticulos") },
            { QStringLiteral("frmClientes"), QStringLiteral("frmClientes") },
            { QStringLiteral("frmProveedores"), QStringLiteral("frmProveedores") },
            { QStringLiteral("frmMesas"), QStringLiteral("frmMesas") },
            { QStringLiteral("frmTicket1024"), QStringLiteral("frmTicket1024So") },
            { QStringLiteral("frmDocVentas"), QStringLiteral("frmDocVentas") },
            { QStringLiteral("frmFacVentas"), QStringLiteral("frmFacVentas") },
            { QStringLiteral("frmDocCompras"), QStringLiteral("frmDocCompras") },
            { QStringLiteral("frmFacCompras"), QStringLiteral("frmFacCompras") },
            { QStringLiteral("frmCajas"), QStringLiteral("frmcajas") },
            { QStringLiteral("frmRecibosPagos"), QStringLiteral("frmRecibosPagos") },
            { QStringLiteral("frmIngresosGastos"), QStringLiteral("frmIngresosGastos") },
            { QStringLiteral("frmFacRecVentas"), QStringLiteral("frmFacRecVentas") },
            { QStringLiteral("frmFacComprasRec"), QStringLiteral("frmFacComprasRec") },
        };
        return t.value(nombre);
    }

    // Until a window closes.
    class EsperaCierre : public QObject {
    public:
        explicit EsperaCierre(QEventLoop& bucle)
            : m_bucle(bucle)
        {
        }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Close || e->type() == QEvent::Hide)
                m_bucle.quit();
            return QObject::eventFilter(o, e);
        }

    private:
        QEventLoop& m_bucle;
    };

} // namespace

void registra_formulario(const QString& nombre, FabricaFormulario fabrica)
{
    registro().insert(nombre, std::move(fabrica));
}

bool hay_formulario(const QString& nombre) { return registro().contains(nombre); }

QWidget* crea_formulario(const QString& nombre)
{
    const auto it = registro().constFind(nombre);
    QWidget* w = it == registro().constEnd() ? nullptr : (*it)();
    if (!w)
        throw VqError(err::Generic, QStringLiteral("No se encuentra el formulario %1").arg(nombre));
    return w;
}

std::unique_ptr<QWidget> crea_formulario_propio(const QString& nombre)
{
    std::unique_ptr<QWidget> w(crea_formulario(nombre));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

void muestra_modal(QWidget* ventana)
{
    if (auto* d = qobject_cast<QDialog*>(ventana)) {
        d->exec();
        return;
    }
    QPointer<QWidget> w(ventana);
    QEventLoop bucle;
    EsperaCierre filtro(bucle);
    ventana->installEventFilter(&filtro);
    QObject::connect(ventana, &QObject::destroyed, &bucle, &QEventLoop::quit);
    ventana->setWindowModality(Qt::ApplicationModal);
    ventana->show();
    if (ventana->isVisible())
        bucle.exec();
    if (w)
        w->removeEventFilter(&filtro);
}

void ordena_lista_por_columna(QTreeWidget* lista, int columna)
{
    QTreeWidgetItem* cabecera = lista->headerItem();
    for (int i = 0; i < lista->columnCount(); ++i) {
        if (i == columna)
            continue;
        cabecera->setData(i, kRolImagen, 0);
        cabecera->setIcon(i, QIcon());
    }
    const bool descendente = cabecera->data(columna, kRolImagen).toInt() == 1;
    cabecera->setData(columna, kRolImagen, descendente ? 2 : 1);
    cabecera->setIcon(
        columna, themeIcon(descendente ? QStringLiteral("view-sort-descending") : QStringLiteral("view-sort-ascending")));
    lista->sortItems(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString invierte_digitos(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) {
        if (c.isDigit() && c.unicode() < 128)
            c = QChar(u'0' + (9 - (c.unicode() - u'0')));
        else if (c == QLatin1Char('-'))
            c = QLatin1Char(' ');
    }
    return r;
}

namespace {
    std::optional<double> numero_lista(const QString& texto)
    {
        const QString t = texto.trimmed();
        if (t.isEmpty())
            return std::nullopt;
        bool ok = false;
        double v = QLocale().toDouble(t, &ok);
        if (!ok)
            v = QLocale::c().toDouble(t, &ok);
        if (!ok || !std::isfinite(v))
            return std::nullopt;
        return v;
    }

    // Thirty digits, the point, thirty digits.
    QString mascara_numero(double v)
    {
        QString t = QString::number(v, 'f', 30);
        const qsizetype punto = t.indexOf(QLatin1Char('.'));
        const QString entera = punto < 0 ? t : t.left(punto);
        const QString decimales = punto < 0 ? QString() : t.mid(punto + 1);
        return entera.rightJustified(30, QLatin1Char('0')) + QLatin1Char('.')
            + decimales.leftJustified(30, QLatin1Char('0'), true);
    }
} // namespace

QString clave_numero_lista(const QString& texto)
{
    const auto v = numero_lista(texto);
    if (!v)
        return {};
    if (*v >= 0)
        return mascara_numero(*v);
    return QLatin1Char('&') + invierte_digitos(mascara_numero(-*v));
}

QString clave_fecha_lista(const QString& texto)
{
    const QString t = texto.trimmed();
    static const char* const formatos[] = { "dd-MM-yyyy HH:mm:ss", "dd-MM-yyyy HH:mm", "dd-MM-yyyy",
        "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy", "d-M-yyyy", "dd-MM-yy", "dd/MM/yy",
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", "HH:mm:ss", "HH:mm" };
    for (const char* f : formatos) {
        const QString formato = QString::fromLatin1(f);
        QDateTime d = QDateTime::fromString(t, formato);
        if (!d.isValid() && formato.startsWith(QLatin1Char('H'))) {
            const QTime h = QTime::fromString(t, formato);
            if (h.isValid())
                d = QDateTime(QDate(1899, 12, 30), h);
        }
        if (d.isValid())
            return d.toString(QStringLiteral("yyyyMMddHHmmss"));
    }
    return {};
}

void ordena_lista_columna(QTreeWidget* lista, int columna, const QString& tipo, QWidget* ventana)
{
    QWidget* pintada = ventana ? ventana : lista;
    const bool pintaba = pintada->updatesEnabled();
    pintada->setUpdatesEnabled(false);
    const QString clase = tipo.toUpper();
    const int c = columna - 1;
    const bool con_claves = c >= 0 && c < lista->columnCount()
        && (clase == QStringLiteral("DATE") || clase == QStringLiteral("NUMBER"));
    QList<QPair<QTreeWidgetItem*, QString>> textos;
    if (con_claves) {
        const bool fecha = clase == QStringLiteral("DATE");
        textos.reserve(lista->topLevelItemCount());
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lista->topLevelItem(i);
            const QString t = item->text(c);
            textos << qMakePair(item, t);
            item->setText(c, fecha ? clave_fecha_lista(t) : clave_numero_lista(t));
        }
    }
    // Each call reverses the order the list had.
    const int orden = (lista->property("OrdenLista").toInt() + 1) % 2;
    lista->setProperty("OrdenLista", orden);
    if (c >= 0 && c < lista->columnCount()) {
        QTreeWidgetItem* cabecera = lista->headerItem();
        for (int i = 0; i < lista->columnCount(); ++i) {
            cabecera->setData(i, kRolImagen, i == c ? (orden == 0 ? 1 : 2) : 0);
            cabecera->setIcon(i,
                i == c ? themeIcon(orden == 0 ? QStringLiteral("view-sort-ascending")
                                              : QStringLiteral("view-sort-descending"))
                       : QIcon());
        }
        lista->sortItems(c, orden == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    for (const auto& [item, t] : textos)
        item->setText(c, t);
    pintada->setUpdatesEnabled(pintaba);
    lista->viewport()->update();
}

int imagen_cabecera(const QTreeWidget* lista, int columna)
{
    return lista->headerItem()->data(columna, kRolImagen).toInt();
}

void habilita_botones_barra(QToolBar* barra, int grupo, bool habilitado, bool mantener_ayuda)
{
    if (grupo == 1) {
        accion(barra, QStringLiteral("añadir"))->setEnabled(habilitado);
        accion(barra, QStringLiteral("salir"))->setEnabled(habilitado);
        if (!mantener_ayuda)
            accion(barra, QStringLiteral("ayuda"))->setEnabled(habilitado);
    } else if (grupo == 2) {
        accion(barra, QStringLiteral("guardar"))->setEnabled(habilitado);
        accion(barra, QStringLiteral("cancelar"))->setEnabled(habilitado);
    }
}

int dime_boton_barra(QToolBar* barra, double x)
{
    int indice = 0;
    for (QAction* a : barra->actions()) {
        QWidget* w = barra->widgetForAction(a);
        if (!w)
            continue;
        ++indice;
        const QRect g = w->geometry();
        if (g.left() < x && g.left() + g.width() >= x)
            return indice;
    }
    return 0;
}

bool comprueba_campo_obligatorio(QWidget* campo, QLabel* etiqueta, const QString& titulo)
{
    if (!texto_de(campo).isEmpty())
        return false;
    msgBox(etiqueta->text() + QStringLiteral(". Campo a rellenar obligatorio."), MsgIcon::Information, MsgButtons::Ok,
        titulo);
    campo->setFocus();
    return true;
}

bool valida_importe_control(QLineEdit* caja, const QString& antes, int moneda, const QString& titulo)
{
    const QString t = caja->text();
    if (t.trimmed().isEmpty())
        return true;
    if (const std::optional<Currency> c = lee_importe_tecleado(t, moneda)) {
        caja->setText(formatea_valor(QVariant::fromValue(*c), moneda));
        return true;
    }
    caja->setText(antes);
    dice_importe_rechazado(t, moneda, QStringLiteral("La casilla vuelve a «%1».").arg(antes), titulo);
    caja->setFocus();
    return false;
}

void valida_fecha_control(QLineEdit* caja)
{
    QString t = caja->text();
    if (!vb::isDate(t) && t.size() > 5)
        t = t.left(2) + u'-' + t.mid(2, 2) + u'-' + t.mid(4);
    if (!vb::isDate(t)) {
        if (!caja->text().isEmpty()) {
            msgBox(QStringLiteral("Fecha incorrecta."), MsgIcon::Information, MsgButtons::Ok,
                caja->window()->windowTitle());
            caja->setFocus();
        }
        return;
    }
    if (!caja->text().isEmpty())
        caja->setText(formatea_valor(QVariant(vb::cdate(t).date())));
}

namespace {
    void valida_hora(QLineEdit* caja, const QString& formato)
    {
        const QString t = caja->text();
        if (t.isEmpty())
            return;
        if (!vb::isDate(t)) {
            msgBox(QStringLiteral("Hora incorrecta."), MsgIcon::Information, MsgButtons::Ok,
                caja->window()->windowTitle());
            caja->setFocus();
            return;
        }
        caja->setText(vb::format(QVariant(vb::cdate(t)), formato));
    }
} // namespace

void valida_hora_control(QLineEdit* caja) { valida_hora(caja, QStringLiteral("Long Time")); }

void valida_hora_corta_control(QLineEdit* caja) { valida_hora(caja, QStringLiteral("Short Time")); }

namespace {
struct Pregunta {
    PreguntaTactil funcion;
};
PreguntaTactil& pregunta_registrada() { return context().part<Pregunta>().funcion; }
} // namespace

void registra_pregunta(PreguntaTactil pregunta) { pregunta_registrada() = std::move(pregunta); }

QString pide_respuesta(const QString& pregunta, const QString& titulo, const QString& defecto)
{
    const QString nombre = QStringLiteral("frmPreguntaContraseña");
    try {
        if (pregunta_registrada())
            return pregunta_registrada()(pregunta, titulo, defecto);
        if (!hay_formulario(nombre)) {
            // Until the question dialog is installed: the answer is typed
            // hidden, as the passwords asked this way must be.
            return services().passwordBox(pregunta, titulo).value_or(QString());
        }
        QWidget* d = crea_formulario(nombre);
        QString respuesta;
        pon_propiedad(d, EntradaVentana::pregunta, pregunta);
        pon_propiedad(d, EntradaVentana::titulo, titulo);
        pon_propiedad(d, EntradaVentana::defecto, defecto);
        muestra_modal(d);
        if (lee_salida(d, SalidaVentana::Eleccion).toBool())
            respuesta = lee_salida(d, SalidaVentana::Resultado1).toString();
        delete d;
        services().processEvents();
        return respuesta;
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
        return {};
    }
}

void elige_carpeta_control(QLineEdit* caja)
{
    const QString nombre = QStringLiteral("frmCarpetas");
    if (!hay_formulario(nombre)) {
        const auto elegida = services().chooseFolder(QString(), caja->text());
        if (elegida) {
            caja->setText(*elegida);
            services().processEvents();
            caja->setFocus();
        }
        vuelve_carpeta_trabajo();
        return;
    }
    QWidget* d = crea_formulario(nombre);
    try {
        pon_propiedad(d, EntradaVentana::carpeta, caja->text());
        muestra_modal(d);
        if (lee_salida(d, SalidaVentana::Eleccion).toBool()) {
            caja->setText(lee_salida(d, SalidaVentana::Resultado).toString());
            services().processEvents();
            caja->setFocus();
        }
    } catch (...) {
        vuelve_carpeta_trabajo();
        delete d;
        throw;
    }
    vuelve_carpeta_trabajo();
    delete d;
}

void abre_buscador(QLineEdit* codigo, QWidget* nombre, const QString& tabla, const QString& campo1,
    const QString& campo2, bool actualiza, const QString& campo_busqueda, bool seleccion_multiple, bool solo_compuestos)
{
    QWidget* d = crea_formulario(QStringLiteral("frmBuscar"));
    std::unique_ptr<QWidget> libera(d);
    pon_propiedad(d, EntradaVentana::tabla, tabla);
    pon_propiedad(d, EntradaVentana::Campo1, campo1);
    pon_propiedad(d, EntradaVentana::Campo2, campo2);
    pon_propiedad(d, EntradaVentana::Actualiza, actualiza);
    pon_propiedad(d, EntradaVentana::CampoBusqueda, campo_busqueda);
    pon_propiedad(d, EntradaVentana::SeleccionMultiple, seleccion_multiple);
    pon_propiedad(d, EntradaVentana::SoloCompuestos, solo_compuestos);
    muestra_modal(d);
    if (!lee_salida(d, SalidaVentana::Eleccion).toBool())
        return;
    codigo->setText(lee_salida(d, SalidaVentana::Resultado1).toString());
    pon_texto(nombre, lee_salida(d, SalidaVentana::Resultado2).toString());
    services().processEvents();
    codigo->setFocus();
    QCoreApplication::postEvent(codigo, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

int caja_de_ticket(const QString& codigo)
{
    const QString siete = vb::format(QVariant(texto_a_double(codigo)), QStringLiteral("0000000"));
    return siete.left(2).toInt();
}

void abre_ficha_registro(const QString& formulario, const QString& codigo, const QString& nombre_documento)
{
    services().setBusy(true);
    try {
        const QString destino = formulario_ficha(formulario);
        if (destino.isEmpty())
            throw VqError(err::Generic, QStringLiteral("Formulario desconocido: %1").arg(formulario));
        std::unique_ptr<QWidget> f(crea_formulario(destino));
        if (formulario == QLatin1String("frmTicket1024"))
            pon_propiedad(f.get(), EntradaVentana::CajaActual, caja_de_ticket(codigo));
        pon_propiedad(f.get(), EntradaVentana::CodigoBusqueda, codigo);
        if (!nombre_documento.isEmpty())
            pon_propiedad(f.get(), EntradaVentana::NombreDocumento, nombre_documento);
        muestra_modal(f.get());
    } catch (const std::exception& e) {
        services().setBusy(false);
        escribe_causa_log(QStringLiteral("abre_ficha_registro %1 %2").arg(formulario, codigo), e);
        msgBox(QStringLiteral("Error, falta por rellenar algún dato."));
    }
}

void valida_codigo_tabla(QLineEdit* codigo, QWidget* nombre, const QString& tabla, const QString& campo)
{
    pon_texto(nombre, QString());
    const QString texto = codigo->text();
    if (texto.isEmpty())
        return;
    try {
        const std::optional<QVariant> valor = busca_campo_tabla(tabla, texto, campo);
        if (valor) {
            pon_texto(nombre, formatea_valor(*valor));
            return;
        }
        // Tables without a quick-add form get the marker without the offer.
        const QString alta = formulario_alta(tabla);
        if (!alta.isEmpty()
            && msgBox(QStringLiteral("El código ") + texto + QStringLiteral(" no existe.\n¿Desea darlo de alta?"),
                   MsgIcon::Question, MsgButtons::YesNo, tabla)
                == MsgResult::Yes) {
            QWidget* activo = codigo->window();
            pon_entrada(activo, EntradaVentana::CreandoAlta, codigo->property("Index"));
            services().setBusy(true);
            QWidget* f = crea_formulario(alta);
            f->setAttribute(Qt::WA_DeleteOnClose);
            pon_propiedad(f, EntradaVentana::AltaRapida, texto);
            services().processEvents();
            f->show();
        }
        pon_texto(nombre, kNoExiste);
    } catch (const std::exception& e) {
        services().setBusy(false);
        muestra_error(e);
    }
}

void carga_campos_tabla(QComboBox* lista, const QString& tabla)
{
    lista->clear();
    lista->addItems(nombres_campos_tabla(tabla));
    if (lista->count() > 1)
        lista->setCurrentIndex(1);
    else if (lista->count() == 1)
        lista->setCurrentIndex(-1);
}

int filtra_tecla_decimal(int tecla, bool negativos) { return filtra_tecla_decimal(tecla, negativos, texto_activo()); }

int filtra_tecla_hora(int tecla, bool negativos) { return filtra_tecla_hora(tecla, negativos, texto_activo()); }

void tecla_intro_tabulador(int tecla)
{
    if (tecla == 13) {
        services().processEvents();
        envia_tecla(Qt::Key_Tab, Qt::NoModifier);
    } else if (tecla == 27) {
        services().processEvents();
        envia_tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    }
}

void envia_teclas(const QString& teclas, bool espera)
{
    struct Tecla {
        const char* texto;
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
    };
    static const Tecla kTeclas[] = {
        { "+{TAB}", Qt::Key_Backtab, Qt::ShiftModifier },
        { "{TAB}", Qt::Key_Tab, Qt::NoModifier },
        { "{F1}", Qt::Key_F1, Qt::NoModifier },
        { "{RIGHT}", Qt::Key_Right, Qt::NoModifier },
        { "{DOWN}", Qt::Key_Down, Qt::NoModifier },
    };
    QString resto = teclas;
    while (!resto.isEmpty()) {
        bool hallada = false;
        for (const Tecla& t : kTeclas) {
            const QString texto = QString::fromLatin1(t.texto);
            if (resto.startsWith(texto, Qt::CaseInsensitive)) {
                envia_tecla(t.tecla, t.mods);
                resto.remove(0, texto.size());
                hallada = true;
                break;
            }
        }
        if (!hallada)
            resto.remove(0, 1);
    }
    if (espera)
        QCoreApplication::sendPostedEvents();
}

void refresca_controles_formulario(QWidget* formulario)
{
    if (!formulario)
        return;
    for (QWidget* w : formulario->findChildren<QWidget*>())
        w->update();
    formulario->update();
}

QString elige_carpeta(const QString& inicial, QWidget*, const QString& titulo)
{
    return services().chooseFolder(titulo, inicial).value_or(QString());
}

void selecciona_texto_activo()
{
    QWidget* w = QApplication::focusWidget();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->selectAll();
}

void centra_formulario(QWidget* formulario, bool dentro_principal)
{
    // A window already inside the main window's client area: its frame is
    // what fits and moves.
    if (auto* marco = qobject_cast<QMdiSubWindow*>(formulario->parentWidget()); marco && marco->mdiArea()) {
        ajusta_subventana(marco);
        return;
    }
    QRect area;
    if (dentro_principal) {
        auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal);
        if (!principal)
            throw VqError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
        if (principal->layout())
            principal->layout()->activate();
        QWidget* interior = principal;
        if (auto* mdi = principal->findChild<QMdiArea*>())
            interior = mdi->viewport();
        else if (auto* mw = qobject_cast<QMainWindow*>(principal); mw && mw->centralWidget())
            interior = mw->centralWidget();
        area = formulario->isWindow() ? QRect(interior->mapToGlobal(QPoint(0, 0)), interior->size()) : interior->rect();
    } else {
        QScreen* pantalla = formulario->screen() ? formulario->screen() : QGuiApplication::primaryScreen();
        area = pantalla->availableGeometry();
    }
    // A window of its own has the frame the window manager gives it: the
    // frame it has, or the one the main window has until it is shown.
    QMargins marco;
    if (formulario->isWindow()) {
        const QWindow* ventana = formulario->windowHandle();
        auto* principal = qobject_cast<QWidget*>(estado().FormularioPrincipal);
        if (!ventana && principal)
            ventana = principal->windowHandle();
        if (ventana)
            marco = ventana->frameMargins();
    }
    const QSize borde(marco.left() + marco.right(), marco.top() + marco.bottom());
    // The window fits the area (scrolling what its layout cannot fit) and so
    // keeps its title bar and its commands in view.
    ajusta_a_area(formulario, area.size() - borde);
    const QSize exterior = formulario->size() + borde;
    formulario->move(area.x() + std::max(0, (area.width() - exterior.width()) / 2),
        area.y() + std::max(0, (area.height() - exterior.height()) / 2));
}

} // namespace vq
