/*
 * Lets a waiter be picked from pages of picture buttons, with a PIN keypad when one is asked for.
 * The constructor creates one page of hidden cells, which every page reuses; the first show loads
 * the waiters into m_logica, and coloca_botones_camareros copies its current page onto the cells.
 * A click passes the cell's index and the typed PIN to m_logica.pulsa, whose answer turns the
 * page, ends the window with a choice or changes nothing here. A choice is written to the window's
 * outputs before it closes, for elige_camarero to return.
 */
#include "pos/personal/frmelegircamarero.h"

#include "core/errores.h"
#include "forms/entradas.h"
#include "forms/ventanas.h"
#include "platform/windowservices.h"
#include "pos/dialogos/dialogotactil.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace vq::pos {

namespace {
    constexpr int kAltoEtiquetaCamarero = 17;

    QFont fuente_arial(double puntos, bool negrita)
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        return f;
    }

    QLabel* linea_verde(const QString& texto, double puntos, QWidget* padre, const QString& nombre)
    {
        auto* l = new QLabel(texto, padre);
        l->setObjectName(nombre);
        l->setFont(fuente_arial(puntos, false));
        l->setAlignment(Qt::AlignCenter);
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background-color: black;"));
        return l;
    }
} // namespace

frmElegirCamarero::frmElegirCamarero(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmElegirCamarero"));
    setWindowTitle(QStringLiteral("Selección de Camarero"));
    setWindowState(Qt::WindowMaximized);
    setModal(true);

    auto* columna = new QVBoxLayout(this);
    m_pCamareros = new QWidget(this);
    m_pCamareros->setObjectName(QStringLiteral("pCamareros"));
    // Each row is a button with a strip of 17 pixels under it for its label, hence the added
    // height.
    m_pCamareros->setFixedSize(
        kColumnasCamareros * kLadoBotonCamarero, kFilasCamareros * (kLadoBotonCamarero + kAltoEtiquetaCamarero));
    columna->addWidget(m_pCamareros, 0, Qt::AlignHCenter | Qt::AlignTop);
    // Position i means the same cell in m_s, m_l and m_imagen, and it is the index handed to
    // m_logica.
    for (int i = 0; i < kCeldasPaginaCamareros; ++i) {
        auto* b = new QPushButton(m_pCamareros);
        b->setObjectName(QStringLiteral("s_%1").arg(i));
        b->setFont(fuente_arial(18, true));
        b->setIconSize(QSize(kLadoBotonCamarero - 8, kLadoBotonCamarero - 8));
        b->setGeometry((i % kColumnasCamareros) * kLadoBotonCamarero,
            (i / kColumnasCamareros) * (kLadoBotonCamarero + kAltoEtiquetaCamarero), kLadoBotonCamarero,
            kLadoBotonCamarero);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { s_Click(i); });
        auto* l = new QLabel(m_pCamareros);
        l->setObjectName(QStringLiteral("l_%1").arg(i));
        l->setFont(fuente_arial(8.25, true));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(b->x(), b->y() + kLadoBotonCamarero, kLadoBotonCamarero, kAltoEtiquetaCamarero);
        l->hide();
        m_s.append(b);
        m_l.append(l);
    }
    // Codes per cell: 0 no picture, 1 the picture from the waiter's file, 2 the default picture.
    m_imagen.fill(0, kCeldasPaginaCamareros);

    auto* lineas = new QWidget(this);
    auto* capas = new QGridLayout(lineas);
    capas->setContentsMargins(0, 0, 0, 0);
    m_LblMensaje = linea_verde(kIdentifiqueCamarero, 24, lineas, QStringLiteral("LblMensaje"));
    m_Label2 = linea_verde(QString(), 24, lineas, QStringLiteral("Label2"));
    // Both lines share one grid cell, with Label2 on top. Empty, it hides the middle of the
    // message behind its black background, which is how Timer1_Timer makes the message blink. The
    // minimum width matters because an empty centred label would otherwise shrink to almost
    // nothing.
    capas->addWidget(m_LblMensaje, 0, 0);
    capas->addWidget(m_Label2, 0, 0, Qt::AlignHCenter);
    m_Label2->setMinimumWidth(600);
    columna->addWidget(lineas, 0, Qt::AlignHCenter);
    m_Label1 = linea_verde(
        QStringLiteral("INTRODUZCA LA CLAVE Y SELECCIONE EL CAMARERO"), 9.75, this, QStringLiteral("Label1"));
    columna->addWidget(m_Label1, 0, Qt::AlignHCenter);

    m_pPin = new QWidget(this);
    m_pPin->setObjectName(QStringLiteral("p"));
    auto* teclado = new QGridLayout(m_pPin);
    teclado->setSpacing(2);
    m_t = new QLineEdit(m_pPin);
    m_t->setObjectName(QStringLiteral("t"));
    m_t->setEchoMode(QLineEdit::Password);
    m_t->setFont(fuente_arial(18, false));
    m_t->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background-color: black;"));
    teclado->addWidget(m_t, 0, 0, 1, 3);
    m_btnNumero.resize(10);
    // Row and column by digit: 7 goes to row 1, column 0, and 0 to row 4, where it spans two
    // columns. Row 0 belongs to the PIN field.
    const int posiciones[10][2]
        = { { 4, 0 }, { 3, 0 }, { 3, 1 }, { 3, 2 }, { 2, 0 }, { 2, 1 }, { 2, 2 }, { 1, 0 }, { 1, 1 }, { 1, 2 } };
    for (int d = 0; d < 10; ++d) {
        auto* b = new QPushButton(QString::number(d), m_pPin);
        b->setObjectName(QStringLiteral("btnNumero_%1").arg(d));
        b->setFont(fuente_arial(24, true));
        b->setFixedSize(d == 0 ? 2 * 64 + 2 : 64, 46);
        b->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
        teclado->addWidget(b, posiciones[d][0], posiciones[d][1], 1, d == 0 ? 2 : 1);
        connect(b, &QPushButton::clicked, this, [this, d] { btnNumero_Click(d); });
        m_btnNumero[d] = b;
    }
    m_btnLimpiar = new QPushButton(QStringLiteral("C"), m_pPin);
    m_btnLimpiar->setObjectName(QStringLiteral("btnLimpiar"));
    m_btnLimpiar->setFont(fuente_arial(24, true));
    m_btnLimpiar->setFixedSize(64, 46);
    teclado->addWidget(m_btnLimpiar, 4, 2);
    connect(m_btnLimpiar, &QPushButton::clicked, this, [this] { btnLimpiar_Click(); });
    connect(m_t, &QLineEdit::textChanged, this, [this] { t_Change(); });
    columna->addWidget(m_pPin, 0, Qt::AlignHCenter);
    columna->addStretch();

    // Drawn for 1024 x 768: on a larger touch screen the buttons, the keypad
    // and the letters grow by the screen's factor.
    escala_controles_tactiles(this, factor_pantalla_tactil(this));
    // Taken after the scaling, as the size each label starts from; a letter shrunk for one page is
    // thus not carried to the next.
    m_letraEtiqueta = m_l.value(0) ? m_l[0]->font() : font();

    m_Timer1.setInterval(1500);
    connect(&m_Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

QPushButton* frmElegirCamarero::s(int i) const { return m_s.value(i); }
QLabel* frmElegirCamarero::l(int i) const { return m_l.value(i); }
bool frmElegirCamarero::tiene_imagen(int i) const { return m_imagen.value(i) != 0; }
bool frmElegirCamarero::imagen_por_defecto(int i) const { return m_imagen.value(i) == 2; }

int frmElegirCamarero::celdas_visibles() const
{
    int n = 0;
    // isVisibleTo asks whether the cell would show with the window, so the count holds even while
    // the window itself is hidden.
    for (const QPushButton* b : m_s)
        n += b->isVisibleTo(this) ? 1 : 0;
    return n;
}

void frmElegirCamarero::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    carga();
}

void frmElegirCamarero::carga()
{
    if (m_cargado)
        return;
    // Set before the load, not after it: a failed load is not tried again on a later show event.
    m_cargado = true;
    try {
        m_logica.carga_botones_camareros();
    } catch (const std::exception& e) {
        // No waiters to show: the picker says why and does not open.
        escribe_causa_log(QStringLiteral("frmElegirCamarero"), e);
        muestra_error_lectura(e);
        rehusa_apertura(this);
        return;
    }
    coloca_botones_camareros();
    // Without a PIN the keypad is hidden and disabled, so pulsa receives the field's empty text.
    const bool pin = pide_contra_camareros();
    for (QPushButton* b : m_btnNumero)
        b->setEnabled(pin);
    m_btnLimpiar->setEnabled(pin);
    m_t->setEnabled(pin);
    m_pPin->setVisible(pin);
    m_Label1->setVisible(pin);
    m_pCamareros->setAutoFillBackground(true);
    m_Timer1.start();
}

// Called after the load and after each page change. Cells beyond the page's end are hidden, not
// deleted, since another page may need them.
void frmElegirCamarero::coloca_botones_camareros()
{
    const QVector<CeldaCamarero> pagina = m_logica.celdas_pagina();
    static const QIcon defecto(QStringLiteral(":/imagenes/camarero.svg"));
    for (int i = 0; i < kCeldasPaginaCamareros; ++i) {
        QPushButton* b = m_s[i];
        QLabel* l = m_l[i];
        m_imagen[i] = 0;
        if (i >= pagina.size()) {
            b->hide();
            l->hide();
            continue;
        }
        const CeldaCamarero& celda = pagina[i];
        b->setText(celda.rotulo);
        b->setIcon(QIcon());
        if (!celda.imagen.isEmpty()) {
            QString ruta;
            // An error while fetching the picture leaves ruta empty; the cell then keeps its text
            // without a picture and can still be pressed.
            try {
                ruta = m_logica.imagen_celda(i);
            } catch (const std::exception&) {
            }
            if (!ruta.isEmpty()) {
                const QPixmap foto(ruta);
                if (!foto.isNull()) {
                    b->setIcon(QIcon(foto));
                    m_imagen[i] = 1;
                } else {
                    // A file that is no picture: the default waiter.
                    b->setIcon(defecto);
                    m_imagen[i] = 2;
                }
            }
        }
        l->setText(celda.etiqueta);
        // A long name takes a smaller letter (down to 6 points) to show whole.
        QFont letra = m_letraEtiqueta;
        // Goes down by a quarter point: from 8.25 it takes at most nine steps to reach 6. A name
        // still too wide at 6 is left so. Two pixels of the label's width are kept free.
        while (letra.pointSizeF() > 6.0 && QFontMetrics(letra).horizontalAdvance(celda.etiqueta) > l->width() - 2)
            letra.setPointSizeF(letra.pointSizeF() - 0.25);
        l->setFont(letra);
        b->show();
        l->show();
    }
}

void frmElegirCamarero::s_Click(int indice)
{
    try {
        switch (m_logica.pulsa(indice, m_t->text())) {
        case ElegirCamarero::Pulsacion::Pagina:
            coloca_botones_camareros();
            break;
        case ElegirCamarero::Pulsacion::Elegido:
            m_Timer1.stop();
            // The outputs go in before accept, because elige_camarero reads them as soon as exec
            // returns.
            pon_salida(this, SalidaVentana::Eleccion, true);
            pon_salida(this, SalidaVentana::Resultado, m_logica.Resultado);
            accept();
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        muestra_error_lectura(e);
    }
}

// setText raises textChanged, so t_Change enables C once a digit is in.
void frmElegirCamarero::btnNumero_Click(int digito) { m_t->setText(m_t->text() + QString::number(digito)); }

void frmElegirCamarero::btnLimpiar_Click()
{
    m_t->clear();
    for (QPushButton* b : m_btnNumero)
        b->setEnabled(true);
}

// Runs at each change of the PIN, whether by key, by C or typed by hand; a field that has become
// empty disables C.
void frmElegirCamarero::t_Change() { m_btnLimpiar->setEnabled(!m_t->text().isEmpty()); }

void frmElegirCamarero::Timer1_Timer()
{
    m_Label2->setText(m_Label2->text().isEmpty() ? kIdentifiqueCamarero : QString());
}

// Gives nullopt when the window ends without a choice, so callers can tell that from a chosen
// value. The result is taken while selector still exists, as it is destroyed on return.
std::optional<QString> elige_camarero(QWidget* parent)
{
    frmElegirCamarero selector(parent);
    selector.exec();
    if (!selector.Eleccion())
        return std::nullopt;
    return selector.Resultado();
}

} // namespace vq::pos
