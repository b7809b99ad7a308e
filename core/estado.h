#pragma once
// The global state of the running program: the open company, the logged-in
// user, the company options, the decimal counts, the tax rates and the tax
// breakdown of the last computed document. One object, a part of the program
// context, read everywhere as estado().Name. All of it is used from the
// user-interface thread only.

#include "platform/currency.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

namespace vq::db {
class Database;
}

namespace vq {

// What UsuarioActual holds when the login was left or refused without a user.
inline const QString kNingunUsuarioActivo = QStringLiteral("[Ningun Usuario Activo]");

struct EstadoGlobal {
    // Program and run state
    bool CapturaErrores = false;
    QObject* FormularioPrincipal = nullptr;
    QString CarpetaTrabajo;
    QString CarpetaCopias;
    QString ClaveBaseUsuarios;
    QStringList ListaFuentes; // entry 1 of the classic array is index 0 here
    QString ImagenFondo;
    bool SinEmpresaElegida = false;
    bool TpvAbierto = false;
    bool ModoB = false;
    bool CobroPendienteActivo = false;
    int32_t CierreConsultado = 0;

    // Open company: file and identity
    std::shared_ptr<db::Database> BaseDatosEmpresa;
    QString FicheroEmpresa;
    QString NombreEmpresa;
    QString EmpresaAnyoNombre;
    QString NombreComercialEmpresa;
    QString RazonSocialEmpresa;
    QString DomicilioEmpresa;
    QString ProvinciaEmpresa;
    QString TelefonoEmpresa;
    QString NifEmpresa;
    QString CorreoEmpresa;
    QString RegistroMercantilEmpresa;
    QString EstadoEmpresa;
    QString CarpetaImagenes;
    std::array<QString, 101> ListaEmpresas {}; // slots 1 to 100; an empty slot ends the list
    int16_t IndiceListaEmpresas = 0;

    // Company options
    int16_t MonedaPrincipal = 0;
    bool MonedaDual = false;
    double RelacionMonedas = 0.0; // units of the main currency per unit of the other
    bool AvisarRiesgo = false;
    bool ActualizarPvp = false;
    int32_t ClienteTickets = 0;
    int32_t ClienteTarjeta = 0;
    int32_t CajaRecibos = 0;
    int32_t CajaPagos = 0;
    int32_t ImporteMinimoFactura = 0;
    int32_t ImporteMinimoFacSimpl = 0;
    int16_t NumCopiasAutomaticas = 0;

    // Decimal counts, by the kind of formatea_valor
    uint8_t DecimalesPesetas = 0; // 1
    uint8_t DecimalesEuros = 0; // 2
    uint8_t DecimalesCantidades = 0; // 3
    uint8_t DecimalesDescuento = 0; // 4
    uint8_t DecimalesTotal = 0; // 5
    uint8_t DecimalesCantTicket = 0; // 6

    // Tax rates, slots 0 to 4 (PorcentajeIva0 .. PorcentajeIva4)
    std::array<double, 5> PorcentajeIva {};
    std::array<double, 5> PorcentajeRe {};

    // Tax breakdown of the last computed document, slots 0 to 4: the rates,
    // and the exact bases and amounts of tax at each rate
    std::array<double, 5> TiposIvaDesglose {};
    std::array<Currency, 5> BasesIvaDesglose {};
    std::array<Currency, 5> CuotasIvaDesglose {};
    std::array<double, 5> TiposReDesglose {};
    std::array<Currency, 5> BasesReDesglose {};
    std::array<Currency, 5> CuotasReDesglose {};
    Currency SlotLibreDesglose;

    // User, mail and selections
    QString UsuarioActual;
    QString AdjuntoCorreo;
    QString DestinatarioCorreo;
    QStringList CodigosSeleccionados; // entry 1 of the classic array is index 0 here

    // Ticket screen, printers and devices
    int32_t AnchoPantallaTpv = 0;
    int32_t AltoPantallaTpv = 0;
    double EsperaCashDro = 0.0;
    int32_t ManejadorImpresora = 0;
    bool PaginaIniciada = false;
    int16_t NumeroPagina = 0;
    int16_t IndiceImpresoraGuardada = 0;
    int32_t ImporteCashGuard = 0; // cents inserted into the CashGuard machine, as last reported
    bool CobroEnCurso = false; // the payment window is open
    bool ImprimiendoComprobante = false;
};

// The state of this run, kept in the program context (context().reset()
// puts every variable back to zero, false or empty).
EstadoGlobal& estado();
// The working folder becomes the current folder again (a file dialog or
// an outside program may have changed it); nothing without one.
void vuelve_carpeta_trabajo();
// The open company file; VqError 91 when no company file is open.
db::Database& base_empresa_abierta();

} // namespace vq
