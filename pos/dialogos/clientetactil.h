#pragma once
// The customer dialogs of the point of sale, without their windows:
// - the customer list of the payment window's picker (code - name items);
// - the touch customer search: search as you type over [Clientes], loading a
//   customer into the twelve boxes, the quick new customer and the write-back
//   on acceptance.
// Values always go to the file as bound parameters.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace vq::pos {

// ---- The picker of the payment window --------------------------------------

struct ListaClientes {
    QStringList items; // "code - name", by code
    int seleccion = -1; // the item of the customer asked for, or -1
};
// Every customer, by code; the item whose code is `codigo` is remembered.
ListaClientes lista_clientes(int32_t codigo);
// "code - name" of one customer, for an item added afterwards.
QString item_cliente(int32_t codigo);
// The customer's warning, "" when it has none.
QString aviso_cliente(int32_t codigo);
// The code part of an item ("12 - BAR" gives 12).
int32_t codigo_item(const QString& item);
// Stores "Tickets"/"UltimoCliente".
void guarda_ultimo_cliente(const QString& codigo);

// ---- The touch customer search ---------------------------------------------

// The twelve tagged boxes: index, field, label and the box's own limit.
struct CampoCliente {
    int indice;
    const char* campo;
    const char* etiqueta;
    int longitud;
};
extern const CampoCliente kCamposCliente[12];

class ClienteTactil {
public:
    // The options of this terminal ("OpcionesTPV").
    bool auto_busqueda = true;
    QString caracteres = QStringLiteral("9");
    bool fidelizacion = false;
    bool todos_los_campos = false;
    void carga_opciones();
    void guarda_opciones(bool auto_busqueda, const QString& caracteres) const;

    // Search as you type: whether a text of this length searches.
    bool busca_al_teclear(bool marcada, const QString& minimo, const QString& texto) const;
    // The limit of the search box before a key: 6 for a loyalty number, else none (0).
    int limite_busqueda(const QString& texto) const;
    static bool es_numero(const QString& texto);

    // The customers found: code, name, address, phone 1, phone 2.
    QList<QStringList> busca(const QString& texto) const;
    // The texts of the twelve fields (in kCamposCliente order); nothing when
    // there is no such customer.
    std::optional<QStringList> carga(int32_t codigo) const;
    // The size of a field's column (its text length; 0 for numbers).
    int tamano_campo(const char* campo) const;

    // "NUEVO". In loyalty mode with a number typed: the customer of that
    // code with a blank name. Otherwise the next free code with the typed
    // name; an empty search text creates nothing. The code made (or "" when
    // none), the name to show; nothing when it could not be made (the reason
    // already told).
    struct Nuevo {
        QString codigo;
        QString nombre;
    };
    std::optional<Nuevo> nuevo(const QString& texto) const;
    // "&Aceptar" with the code box and the twelve texts: "1" with no name; the
    // customer's code once written; nothing when a value does not fit (told,
    // nothing written, the dialog stays). An empty code takes the next one.
    std::optional<QString> acepta(const QString& codigo, const QStringList& valores) const;

private:
    std::optional<Nuevo> nuevo_repetido(int32_t codigo) const;
    // The value of a field for the file; false (and told) when it does not fit.
    bool valor_campo(const char* campo, const QString& texto, QVariant& valor) const;
};

} // namespace vq::pos
