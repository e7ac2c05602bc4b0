#ifndef KorUndoProjectInformationH
#define KorUndoProjectInformationH

#include <string>

#include <QCoreApplication>

#include "KorUndoCommandBase.h"

/*! Exchanges the six texts of the project information: name, construction ID, user name,
	company, description and location. */
class KorUndoProjectInformation : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoProjectInformation)
public:
	/*! Takes the six texts of the source project without blanks, tabs and carriage returns at
		both ends. */
	explicit KorUndoProjectInformation(const KORVINA::Project & source);

	void undo() override;
	void redo() override;

private:
	std::string	m_projectName;
	std::string	m_constructionID;
	std::string	m_userName;
	std::string	m_company;
	std::string	m_description;
	std::string	m_location;
};

#endif // KorUndoProjectInformationH
