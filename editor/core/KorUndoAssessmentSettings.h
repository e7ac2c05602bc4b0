#ifndef KorUndoAssessmentSettingsH
#define KorUndoAssessmentSettingsH

#include <set>

#include <QCoreApplication>

#include <KORVINA/Assessment.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the set of assessments chosen for the project. */
class KorUndoAssessmentSettings : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoAssessmentSettings)
public:
	/*! Takes the set of assessment types of the source project. */
	explicit KorUndoAssessmentSettings(const KORVINA::Project & source);

	void undo() override;
	void redo() override;

private:
	std::set<KORVINA::Assessment::AssessmentType>	m_selectedTypes;
};

#endif // KorUndoAssessmentSettingsH
