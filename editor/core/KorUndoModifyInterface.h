#ifndef KorUndoModifyInterfaceH
#define KorUndoModifyInterfaceH

#include <QCoreApplication>
#include <QString>

#include <KORVINA/Interface.h>

#include "KorUndoCommandBase.h"

/*! Replaces an interface. A new name is carried into its assignments, and new names of the climate
	conditions that its standard climate model provides into the boundary and field conditions. */
class KorUndoModifyInterface : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoModifyInterface)
public:
	/*! Creates and pushes the command that puts the interface at the index. */
	static void createUndoAction(unsigned int index, const KORVINA::Interface & item);

	void undo() override;
	void redo() override;

private:
	KorUndoModifyInterface(const QString & text, unsigned int index, const KORVINA::Interface & item);

	unsigned int		m_index;
	KORVINA::Interface	m_item;
};

#endif // KorUndoModifyInterfaceH
