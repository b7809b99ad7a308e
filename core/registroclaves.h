#pragma once
// cQueryReg: the program's key tree of keys and typed values, named by one
// path that begins with its root ("HKEY_CURRENT_USER\Software\X" or
// "HKCU\Software\X"). The tree lives in a text file of the installation (the
// setting "Instalación"/"FicheroRegistro", by default "registro.reg" beside
// the settings file), written in the registry editor's text form. The per-user
// key of each program title and section, "HKEY_CURRENT_USER\Software\VB and
// VBA Program Settings\<title>\<section>", is the settings store itself: its
// values are the store's keys, as text.
//
// Results follow the classic routines: members that return a code give 0 on
// success, 2 for a key or value that is not there, 5 for a key that cannot
// be written, 259 past the last enumerated item. Variant results are an
// invalid QVariant (empty), a QString, a qint32 or a QByteArray holding the
// data bytes.

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace vq {

// Root handles, as the classic values (signed 32-bit).
constexpr int32_t HKEY_CLASSES_ROOT = int32_t(0x80000000u);
constexpr int32_t HKEY_CURRENT_USER = int32_t(0x80000001u);
constexpr int32_t HKEY_LOCAL_MACHINE = int32_t(0x80000002u);
constexpr int32_t HKEY_USERS = int32_t(0x80000003u);
constexpr int32_t HKEY_PERFORMANCE_DATA = int32_t(0x80000004u);
constexpr int32_t HKEY_CURRENT_CONFIG = int32_t(0x80000005u);
constexpr int32_t HKEY_DYN_DATA = int32_t(0x80000006u);

constexpr int32_t REG_SZ = 1;
constexpr int32_t REG_EXPAND_SZ = 2;
constexpr int32_t REG_BINARY = 3;
constexpr int32_t REG_DWORD = 4;
constexpr int32_t REG_MULTI_SZ = 7;

constexpr int32_t KEY_QUERY_VALUE = 0x1;
constexpr int32_t KEY_READ = 0x20019;
constexpr int32_t KEY_WRITE = 0x20006;
constexpr int32_t KEY_ALL_ACCESS = 0xF003F;

// Key under which the settings store is seen.
inline const QString kClaveAjustes = QStringLiteral("Software\\VB and VBA Program Settings");

// One value: text types keep their characters with their terminating NULs
// (the size is the number of characters), REG_DWORD its number, any other
// type its bytes.
struct ValorRegistro {
    QString nombre;
    int32_t tipo = REG_SZ;
    QString texto;
    uint32_t numero = 0;
    QByteArray bytes;
    int tamano() const;
};

// The key-tree file in use.
QString fichero_registro();

class cQueryReg {
public:
    cQueryReg();

    int32_t CreateKey(const QString& sKey);
    bool ExistKey(const QString& sKey);
    QString ClassCLSID(const QString& sClass);
    QString ClassTypeLib(const QString& sClass);
    QVariant GetRegDWord(const QString& sKey, const QString& sValue = {}, int32_t hKey = HKEY_CURRENT_USER,
        bool bAsString = false);
    QVariant GetReg(const QString& sKey, const QString& sValue = {}, int32_t hKey = HKEY_CURRENT_USER,
        bool bAsString = false);
    int32_t GetRegType(const QString& sKey, const QString& sValue, int32_t hKey = HKEY_CURRENT_USER);
    QVariant GetRegBinary(const QString& sKey, const QString& sValue = {}, int32_t hKey = HKEY_CURRENT_USER,
        bool bAsString = false);
    QString GetRegString(const QString& sKey, const QString& sValue = {}, int32_t hKey = HKEY_CURRENT_USER);
    QString QueryRegBase(const QString& sValue, int32_t hKey = HKEY_CLASSES_ROOT);

    // Wrappers over keys the caller keeps open by handle.
    int32_t OpenKeyEx(int32_t hKey, const QString& lpSubKey, int32_t ulOptions, int32_t samDesired,
        int32_t& phkResult);
    int32_t OpenKeyQuery(int32_t hKey, const QString& lpSubKey, int32_t ulOptions, int32_t samDesired,
        int32_t& phkResult);
    int32_t EnumValueString(int32_t hKey, int32_t dwIndex, QString& lpValueName, int32_t& lpcbValueName,
        int32_t& lpReserved, int32_t& lpType, QString& lpData, int32_t& lpcbData);
    int32_t EnumValue(int32_t hKey, int32_t dwIndex, QString& lpValueName, int32_t& lpcbValueName,
        int32_t& lpReserved, int32_t& lpType, QByteArray& lpData, int32_t& lpcbData);
    int32_t CloseKey(int32_t hKey);
    int32_t QueryInfoKey(int32_t hKey, int32_t& lpcbMaxValueNameLen);
    int32_t EnumKeyEx(int32_t hKey, int32_t dwIndex, QString& lpName, int32_t& lpcbName);

    // Standard folders of the desktop, by their classic names ("Desktop",
    // "Personal", "My Pictures", "AppData"...). bSoloClaves: the names
    // alone; otherwise name and folder pairs.
    QList<QPair<QString, QString>> ShellFolders(bool bSoloClaves = false, bool Usuario = true);
    QString GetFolder(const QVariant& vIndex);

    int32_t RegSetValue2(int32_t hKey, const QString& lpSubKey, int32_t dwType, const QString& lpData,
        int32_t cbData);
    void AsociarExt(const QString& sExt, const QString& sExe = {}, const QString& sCommand = QStringLiteral("open"),
        bool bDefault = true, const QString& sProgId = {}, const QString& sDescription = {});
    void AsociarIcono(const QString& sExt, const QString& sExe = {}, int32_t Icono = 0);
    int32_t DeleteKeyWin95(int32_t hKey, const QString& szKey);
    void DesasociarExt(const QString& sExt);
    // A conversion the type refuses (a text that is no number for REG_DWORD)
    // throws VqError.
    int32_t SetReg(const QString& sKey, const QString& sName, const QVariant& vValue = {},
        int32_t hKey = HKEY_CURRENT_USER, int32_t RegDataType = REG_SZ, bool bCreateKey = true);
    int32_t DeleteKey(const QString& sKey, const QString& sValue = {}, int32_t hKey = HKEY_CURRENT_USER);
    int32_t DeleteValue(const QString& sKey, const QString& sValue, int32_t hKey = HKEY_CURRENT_USER);
    // Lists with position 0 empty: sub-key names from 1; or "(Default)" at
    // 1, the unnamed value at 2, then name and data text pairs from 3.
    bool EnumKeys(QStringList& colKeys, const QString& sKey);
    bool EnumValues(QStringList& colKeys, const QString& sKey);
    bool EnumValuesByType(QStringList& colKeys, const QString& sKey, int32_t tDT = REG_SZ);
    // Writes the key and its sub-keys to the file, in the registry editor's
    // text form, directly (no intermediate file). Always 0.
    int32_t RegSaveKey(const QString& sKey, const QString& lpFile);
    int32_t UnRegister(const QString& sClass);
    QString UserName() const { return m_usuario; }

    // The root handle of a path; the path is left holding the sub-key path.
    static int32_t separa_clave_raiz(QString& sKey, int32_t defecto);
    static QString quita_nulos(const QString& texto, bool multi);

private:
    int32_t borra_clave_recursiva(int32_t raiz, const QString& ruta);
    bool enumera_valores(QStringList& colKeys, const QString& sKey, int32_t tipo);
    // The root and path of a root handle or of a key opened by handle.
    std::optional<QPair<int32_t, QString>> clave_abierta(int32_t hKey) const;

    QString m_usuario;
    QMap<QString, QString> m_carpetas;
    QStringList m_orden_carpetas;
    QHash<int32_t, QPair<int32_t, QString>> m_abiertas;
    int32_t m_siguiente = 0x1000;
};

} // namespace vq
