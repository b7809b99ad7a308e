#pragma once
// The staff time clock without its window: the waiters as slots on pages of
// 14 (2 rows of 7) with the page arrows, each waiter's latest event, the PIN
// check, the ready-made reasons, and the one row an entry or exit appends to
// [ControlPersonal].

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vq::pos {

inline constexpr int kFilasPresencia = 2;
inline constexpr int kColumnasPresencia = 7;
inline constexpr int kSlotsPaginaPresencia = kFilasPresencia * kColumnasPresencia;
inline constexpr int kLadoBotonPresencia = 120; // pixels

inline const QString kEntrada = QStringLiteral("Entrada");
inline const QString kSalida = QStringLiteral("Salida");
inline const QString kClaveErronea = QStringLiteral("Clave Erronea");

// Colours of the slots (0x00BBGGRR).
inline constexpr uint32_t kColorFlechaPresencia = 0xE0E0E0;
inline constexpr uint32_t kColorDentro = 0x8000; // green: the waiter is in
inline constexpr uint32_t kColorFuera = 0x80; // maroon: the waiter is out

struct SlotPresencia {
    QString texto; // "Codigo - Nombre", "<" or ">"
    QString codigo; // the waiter's code; empty for an arrow
};

struct CamareroPresencia {
    QString codigo;
    QString nombre;
};

// The slots of every page, in order: up to 14 waiters on one page without
// arrows; beyond that 13 waiters and ">" on the first page, "<", 12 waiters
// and ">" on the middle ones, and "<" and the rest on the last.
QVector<SlotPresencia> reparte_slots_presencia(const QVector<CamareroPresencia>& camareros);
// The waiters of [Camareros] in the order the file gives them.
QVector<CamareroPresencia> lee_camareros_presencia();
// The number of pages of a slot list (0 for none).
int paginas_presencia(qsizetype huecos);

// The action of each waiter's latest event (highest ID), by code, read in one
// query; a waiter without events is missing.
QHash<QString, QString> ultimas_acciones_presencia();
// The action of one waiter's latest event; "" when he has none.
QString ultima_accion_presencia(const QString& codigo);
// The colour of a slot: arrows light grey; a waiter green when his latest
// action is "Entrada" (exact), maroon otherwise.
uint32_t color_slot_presencia(const SlotPresencia& slot, const QHash<QString, QString>& ultimas);
// The operation offered next: "Salida" after an "Entrada", otherwise "Entrada".
QString operacion_presencia(const QString& ultima_accion);

// The waiter's code in a slot caption: the number before " - " (0 when none).
int codigo_slot_presencia(const QString& texto);
// Checks the typed PIN against the waiter's stored one (hash, or an older
// clear value that is then replaced by its hash). A waiter missing from the
// file, or without a PIN, never passes.
bool comprueba_pin_presencia(int codigo, const QString& pin);

// Appends one event: the action, the waiter, the date and time of the
// moment shown when the PIN was accepted, and the observations, as values.
void registra_presencia(
    const QString& accion, const QString& personal, const QDateTime& momento, const QString& observaciones);
// "Ha Realizado la Entrada" (or "Salida"), CR LF, and "Con Exito".
QString texto_presencia_registrada(const QString& accion);

// The ready-made reasons as combo items "ID - Motivo".
QStringList motivos_presencia();
// Adds a reason (nothing for an empty text); true when one was added.
bool agrega_motivo_presencia(const QString& motivo);
// Deletes the reason of the item "ID - Motivo"; true when the item named one.
bool elimina_motivo_presencia(const QString& item);
// The text of an item after " - ".
QString texto_tras_guion(const QString& item);

} // namespace vq::pos
