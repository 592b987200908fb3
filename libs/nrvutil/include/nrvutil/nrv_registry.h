// Nrv_Registry: per-user settings of one application under
// HKEY_CURRENT_USER\Software\Norvo\<application>\<section>. A read that finds nothing (or a
// value it cannot read) stores the default it returns.
#pragma once

#include "nrvutil/nrv_export.h"
#include "win/win_wnd.h"

class NRVUTIL_API Nrv_Registry {
 public:
  explicit Nrv_Registry(const CString& application);
  Nrv_Registry(const Nrv_Registry& other);
  Nrv_Registry& operator=(const Nrv_Registry& other);
  virtual ~Nrv_Registry();

  // Only a 4-byte REG_DWORD counts as stored; anything else is replaced by the default.
  UINT GetInt(const char* section, const char* entry, int defaultValue);
  CString GetString(const char* section, const char* entry, const char* defaultValue);
  BOOL WriteInt(const char* section, const char* entry, int value);
  // A null entry deletes the section key; a null value deletes the entry.
  BOOL WriteString(const char* section, const char* entry, const char* value);
  // The rectangle and show state stored as "Position" and "Show"; FALSE (with the centred
  // half-desktop rectangle and show 1) when no position is stored.
  BOOL GetWindowPosition(const CString& section, CRect& rect, int& show);
  void WriteWindowPosition(const CString& section, CWnd& window);

 protected:
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(const char* section);

 private:
  CString m_application;
};
