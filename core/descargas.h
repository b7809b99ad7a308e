#pragma once
// The background picture of the main window and the remote-support program,
// fetched from the two download addresses of the installation settings.
// Downloads go over HTTPS only, with the server's certificate and host name
// checked, short timeouts and a size limit, into a temporary file that takes
// the target's place only when it arrived whole and passed its check.
//
// Settings of "Instalación": "DireccionFondos" (base address ending in "/"),
// "DireccionAsistencia" (full address of the program), "HuellaAsistencia"
// (the SHA-256 of the program, hexadecimal: the program is kept and made
// executable only when it matches), "CertificadosDescargas" (a file of
// trusted certificates; empty: the system's).

#include <QByteArray>
#include <QString>
#include <functional>

namespace vq {

inline const QString kProgramaAsistencia = QStringLiteral("REMOTO.exe");

struct OpcionesDescarga {
    long segundos_conexion = 5;
    long segundos_total = 30;
    qint64 tamano_maximo = 50LL * 1024 * 1024;
};

// What a finished download is checked with before it replaces the target:
// its SHA-256 and its first bytes.
using CompruebaDescarga = std::function<bool(const QByteArray& sha256, const QByteArray& inicio)>;

// Fetches the address into the file. False (with the reason in *error) when
// the address is not HTTPS, the server or its certificate fails, the file is
// larger than the limit or arrives cut, or the check refuses it; the target is
// then left as it was.
bool descarga_fichero(const QString& direccion, const QString& destino, const CompruebaDescarga& comprueba,
    const OpcionesDescarga& opciones = {}, QString* error = nullptr);

QString direccion_fondos();
QString direccion_asistencia();

// When the machine is connected and the picture named by ImagenFondo is
// missing from the program folder or today is the first of the month, fetches
// it there. Failures leave the old picture (their cause goes to LOG).
void descarga_imagen_fondo(const OpcionesDescarga& opciones = {});
// Fetches the remote-support program into the program folder; it is kept
// and made executable only when its SHA-256 matches "HuellaAsistencia".
// False, with the reason in *error, otherwise.
bool descarga_asistencia_remota(const OpcionesDescarga& opciones = {}, QString* error = nullptr);
// The program's path when it is in the program folder and matches the
// digest; "" otherwise.
QString programa_asistencia_verificado();

// The picture kinds the main window can show (JPEG, PNG, GIF, BMP), by their
// first bytes.
bool parece_imagen(const QByteArray& inicio);

} // namespace vq
