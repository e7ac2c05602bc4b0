#ifndef KorUndoProjectDescriptionH
#define KorUndoProjectDescriptionH

#include <string>

#include <QCoreApplication>
#include <QString>

#include "KorUndoCommandBase.h"

/*! Exchanges the project's description (the comment of the project information). */
class KorUndoProjectDescription : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoProjectDescription)
public:
	/*! Keeps the description without white space at both ends. */
	explicit KorUndoProjectDescription(const QString & description);

	void undo() override;
	void redo() override;

private:
	std::string	m_description;
};

#endif // KorUndoProjectDescriptionH
