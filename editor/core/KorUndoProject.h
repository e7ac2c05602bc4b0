/*
 * Keeps a full second project that trades places with the edited one.
 */
#ifndef KorUndoProjectH
#define KorUndoProjectH

#include <QString>

#include <KORVINA/Project.h>

#include "KorUndoCommandBase.h"

/*! Replaces the whole project. */
class KorUndoProject : public KorUndoCommandBase {
public:
	KorUndoProject(const QString & text, const KORVINA::Project & project);

	void undo() override;
	void redo() override;

private:
	// The new project until redo, afterwards the replaced one.
	KORVINA::Project	m_project;
};

#endif // KorUndoProjectH
