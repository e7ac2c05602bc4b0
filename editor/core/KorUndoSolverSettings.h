#ifndef KorUndoSolverSettingsH
#define KorUndoSolverSettingsH

#include <QString>

#include <KORVINA/SolverSettings.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the solver settings of the Init block. */
class KorUndoSolverSettings : public KorUndoCommandBase {
public:
	KorUndoSolverSettings(const QString & text, const KORVINA::SolverSettings & settings);

	void undo() override;
	void redo() override;

private:
	KORVINA::SolverSettings	m_settings;
};

#endif // KorUndoSolverSettingsH
