#pragma once
// The franchise web client: the connection row of the company file (table
// Franquicia: base address and two bearer tokens, the tokens kept encrypted
// with the installation's key), the connection of this program run, and the
// one JSON request over HTTPS that every call to the service goes through.
//
// Requests: HTTPS only (an http address would carry the bearer token in
// clear), the peer's certificate and name checked against the system's
// authorities or the file of "Opciones"/"CertificadosFranquicia", redirects
// never followed (the token goes to no other host), 10 s to connect and 60 s
// in all, replies up to 16 MB. A reply counts only with a 2xx status. The
// transfer runs off the window's thread while the wait window shows it and
// lets the person cancel it. The reasons of a failure are in the person's
// words; the transfer library's own text goes to LOG. The token is never
// echoed, logged or put on the clipboard.

#include "integrations/jsonconverter.h"

#include <QString>

#include <functional>

namespace vq::integraciones {

// The connection of this program run (a part of the program context).
struct EstadoFranquicia {
    QString UrlFranquicia;
    QString TokenFranquicia;
    QString TokenTienda;
    bool EcoPeticiones = false;
    // Why the last request gave no reply ("" when it gave one).
    QString motivo;
    // The console's request panel: address, body text and reply text of each
    // request while the echo is on.
    std::function<void(const QString& direccion, const QString& cuerpo, const QString& respuesta)> eco;
    // The console's label of the company ("Empresa: " and the name).
    std::function<void(const QString& texto)> muestra_empresa;
    // The console connects by itself only when first made in the run.
    bool consola_creada = false;
    // Limits of a request, in seconds.
    long segundos_conexion = 10;
    long segundos_total = 60;
};
EstadoFranquicia& estado_franquicia();

// Writes the three values into every row of Franquicia, as parameters; the
// tokens encrypted. A missing table changes nothing and says nothing.
// Throws VqError when the installation's key cannot be read or made.
void guarda_franquicia(const QString& url, const QString& token_franquicia, const QString& token_tienda);

// "Url", "tkFranquicia" or "tkTienda" of the first row, as text ("" for a
// missing table, row or column, or null). Tokens come back in clear, an
// older clear value as it is; a token this terminal cannot decrypt gives ""
// and sets *ilegible.
QString dime_dato_franquicia(const QString& columna, bool* ilegible = nullptr);

// Sends one request and gives the reply parsed as an object, or a discarded
// value for no reply (failed or cancelled exchange, refused address, a
// status other than 2xx, reply that is no JSON object); the echo still shows
// the body that came with an error status. The address gets a "/" when the method is exactly "GET".
// token_franquicia chooses TokenFranquicia, else TokenTienda.
Json llama_api_franquicia(const QString& direccion, const Json& cuerpo, const QString& metodo, bool token_franquicia);

// The company check: stores the connection, switches the echo on and asks
// "user" for the company; its "razonsocial", or "" when the check failed.
QString comprueba_empresa_franquicia(const QString& token_franquicia, const QString& token_tienda, const QString& url);

// The menu body: the articles marked for the web and their families.
Json carta_franquicia();
// Sends the menu to "cargarcarta"; true when the reply holds "success" and
// it is not false. The body text goes to the clipboard.
bool envia_carta_franquicia();

// A value as text with a decimal point and no grouping: "2,5" -> "2.5",
// "1.234,50" -> "1234.50", ",75" -> "0.75"; null gives "".
QString convierte_punto_decimal(const QVariant& valor);

} // namespace vq::integraciones
