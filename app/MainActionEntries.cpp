// CMainWnd's designed entry points of the page actions: each a call into
// the action group that holds its state.
#include "app/CMainWnd.h"

void CMainWnd::ApplyLanguage(int n) { m_language.Apply(n); }
