#ifndef KorFMUExportH
#define KorFMUExportH

#include <vector>

#include <QString>

#include "KorFMIExportDialog.h"

namespace KORVINA {
	class Project;
}

class QWidget;

/*! Writes the FMU of a project: model description, the project with its material and climate
	files below "resources", a thumbnail and the co-simulation library named after the model.

	The FMU tree is built in a fresh temporary directory that is removed in every case; the
	archive replaces the target file only when it was written completely.
*/
class KorFMUExport {
public:
	typedef KorFMIExportDialog::FMIVariable FMIVariable;

	/*! Where the export finds what it packs besides the project. */
	struct Sources {
		/*! The saved project file (its copy in "resources" becomes Project.k6p). */
		QString		m_projectFile;
		/*! The project's thumbnail image; the FMU goes without "model.png" when it is missing. */
		QString		m_thumbnail;
		/*! Directory of the program with the co-simulation library files. */
		QString		m_installDir;
	};

	/*! The accepted model name (a C identifier), target file and variable list. */
	KorFMUExport(const QString & modelName, const QString & fmuFilePath, const std::vector<FMIVariable> & variables);

	/*! Builds the FMU of the (cleaned) project; every outcome is shown in a box over parent.
		Nothing is made while a running solver holds the place the target file really lands in
		(asked again right before the archive is written). True when the archive was written. */
	bool run(QWidget * parent, const Sources & sources, const KORVINA::Project & project) const;

	/*! The model description: the template with its placeholders replaced. The simulation end
		is given in s, the time stamp as it is to appear. */
	QString modelDescription(const QString & templateText, const QString & dateTime, double simEnd) const;

	/*! The start value written for an input in that unit when the project gives none. */
	static QString startValue(const QString & unit);

	/*! Resource path of the model description template. */
	static const char * const TEMPLATE_RESOURCE;
	/*! The program version written into the description. */
	static const char * const VERSION;

private:
	/*! Copies the co-simulation libraries below "binaries"; false (after the box) when the
		required one is missing. */
	bool copyLibraries(QWidget * parent, const QString & fmuDir, const QString & installDir) const;

	QString						m_modelName;
	QString						m_fmuFilePath;
	std::vector<FMIVariable>	m_variables;
};

#endif // KorFMUExportH
