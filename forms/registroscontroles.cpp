#include "forms/registroscontroles.h"

#include "core/basedatos2.h"
#include "core/errores.h"
#include "core/exportaexcel.h"
#include "core/formato.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QTextEdit>

namespace vq {

namespace {

    QString etiqueta_control(const QWidget* w) { return w ? w->property("Tag").toString() : QString(); }

    QVariant valor_de_campo(const QVariantMap& fila, const QString& campo)
    {
        for (auto it = fila.cbegin(); it != fila.cend(); ++it)
            if (it.key().compare(campo, Qt::CaseInsensitive) == 0)
                return it.value();
        return {};
    }

    QList<CampoValor> campos_de_controles(const QList<QWidget*>& textos, const QList<QCheckBox*>& casillas, bool con_vacios)
    {
        QList<CampoValor> campos;
        for (QWidget* w : textos) {
            const QString tag = etiqueta_control(w);
            const QString texto = texto_control(w);
            if (tag.isEmpty() || (!con_vacios && texto.isEmpty()))
                continue;
            campos.append({ tag, texto });
        }
        for (QCheckBox* c : casillas) {
            const QString tag = etiqueta_control(c);
            if (!tag.isEmpty())
                campos.append({ tag, c->isChecked() ? 1 : 0 });
        }
        return campos;
    }

} // namespace

QString texto_control(const QWidget* control)
{
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    return {};
}

void pon_texto_control(QWidget* control, const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->setText(texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(texto);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentText(texto);
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(texto);
}

void limpia_textos_controles(const QList<QWidget*>& textos)
{
    for (QWidget* w : textos)
        pon_texto_control(w, QString());
}

void carga_controles_registro(
    const QList<QWidget*>& textos, const QString& consulta, const QList<QCheckBox*>& casillas, const db::Params& parametros)
{
    QVariantMap fila;
    paso([&] { fila = lee_registro(consulta, parametros); });
    if (fila.isEmpty())
        return;
    for (QWidget* w : textos) {
        const QString tag = etiqueta_control(w);
        if (!tag.isEmpty())
            paso([&] { pon_texto_control(w, formatea_valor(valor_de_campo(fila, tag))); });
    }
    for (QCheckBox* c : casillas) {
        const QString tag = etiqueta_control(c);
        if (tag.isEmpty())
            continue;
        const QVariant v = valor_de_campo(fila, tag);
        c->setChecked(v.isValid() && !v.isNull() && v.toDouble() != 0);
    }
}

QString inserta_registro_controles(const QList<QWidget*>& textos, const QString& tabla, const QString& columna_clave,
    const QList<QCheckBox*>& casillas, const QString& valor_clave)
{
    return inserta_registro(tabla, columna_clave, campos_de_controles(textos, casillas, false), valor_clave);
}

void actualiza_registro_controles(const QList<QWidget*>& textos, const QString& tabla, const QString& condicion,
    const QList<QCheckBox*>& casillas, const db::Params& parametros_condicion)
{
    actualiza_registro(tabla, campos_de_controles(textos, casillas, true), condicion, parametros_condicion);
}

void llena_rejilla_consulta(QTableWidget* rejilla, const QString& consulta)
{
    QStringList cabeceras;
    for (int c = 0; c < rejilla->columnCount(); ++c) {
        const QTableWidgetItem* h = rejilla->horizontalHeaderItem(c);
        cabeceras << (h ? h->text() : QString());
    }
    const QList<QStringList> filas = filas_consulta(consulta, cabeceras);
    rejilla->setUpdatesEnabled(false);
    rejilla->setRowCount(0);
    rejilla->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < cabeceras.size(); ++c)
            rejilla->setItem(r, c, new QTableWidgetItem(filas[r].value(c)));
    rejilla->setUpdatesEnabled(true);
}

void llena_lista_tabla(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
    const QString& campo_descripcion, bool sin_seleccion, const QString& condicion, bool todos)
{
    combo->clear();
    combo->addItems(items_combo_tabla(tabla, campo_codigo, campo_descripcion, sin_seleccion, condicion, todos, todos));
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

void llena_combo_tabla(QComboBox* combo, const QString& tabla, const QString& campo_codigo,
    const QString& campo_descripcion, bool sin_seleccion, const QString& condicion, bool incluye_cero,
    const QString& seleccion)
{
    combo->clear();
    combo->addItems(items_combo_tabla(tabla, campo_codigo, campo_descripcion, sin_seleccion, condicion, false, incluye_cero));
    if (!seleccion.isEmpty()) {
        const int i = combo->findText(seleccion, Qt::MatchExactly);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else if (combo->isEditable())
            combo->setEditText(seleccion);
        else if (!paso([] { throw VqError(383, QStringLiteral("La propiedad Text es de sólo lectura")); }))
            combo->setCurrentIndex(-1);
    } else if (combo->count() > 0) {
        combo->setCurrentIndex(0);
    }
}

bool exporta_lista_excel(const QString& ruta, QAbstractItemView* lista, QProgressBar* progreso, int hoja)
{
    ProgresoExcel avance;
    if (progreso)
        avance = [progreso](int valor, int maximo, bool visible) {
            progreso->setMaximum(maximo);
            progreso->setValue(valor);
            progreso->setVisible(visible);
        };
    return exporta_lista_excel(ruta, *lista->model(), avance, hoja);
}

bool exporta_rejilla_excel(const QString& ruta, QAbstractItemView* rejilla)
{
    return exporta_rejilla_excel(ruta, *rejilla->model());
}

} // namespace vq
