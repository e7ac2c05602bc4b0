#ifndef KorInterfaceDetailedConversionH
#define KorInterfaceDetailedConversionH

#include <map>
#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace KORVINA {
	class ClimateCond;
	class Interface;
	class Project;
}

class QWidget;

/*! Turns a simplified interface into a detailed one: generates its boundary and climate
	conditions with the interface model, writes the climate of the adaptive models as CCD files
	into the directory "climate" beside the project file (referred to as "${Project Directory}/climate/..."),
	and adds the conditions to the project (one undo command each, climate conditions first);
	conditions of the same name, left by an earlier conversion, are replaced (those the user changed
	since, or whose file there differs from the one generated now, only after asking: "No" keeps
	them, "Cancel" stops the conversion). The files are generated into a temporary folder beside
	them and only those of the conditions that are replaced or added are moved in after the
	answer: the file of a kept condition, and every file after Cancel, stays byte for byte. Only a
	file that the project's condition of the same name reads is ever replaced (see
	chooseTargetNames()); the replaced files' bytes go with an undo step of their own, pushed
	before the conditions' steps, that brings them back. A failed precondition is reported to the
	user and leaves the project unchanged.
*/
class KorInterfaceDetailedConversion {
public:
	explicit KorInterfaceDetailedConversion(QWidget * parent) : m_parent(parent) {}

	/*! Converts source; on success detailed holds the Detailed interface and the result is true.
		Every failure (also of the climate computation or of writing its files) is shown to the user
		and returns false before anything is added to the project. */
	bool convert(const KORVINA::Interface & source, KORVINA::Interface & detailed);

	/*! The names of the changed conditions of an earlier conversion that the last convert() kept. */
	const QStringList & keptConditions() const { return m_keptConditions; }

private:
	/*! A climate data file of the conversion: its name in the folder it was generated into, and
		the name it gets in the folder "climate". */
	struct GeneratedFile {
		std::string	m_generated;
		std::string	m_target;
	};

	/*! Chooses the name in climateDir of each generated file and points its condition there. The
		condition of the same name in the project keeps the file it reads when an earlier
		conversion wrote it and nothing else (no other condition, no other project file in the
		folder) reads it; every other file name already there, or referred to by a project file
		in the folder or a condition of the project, is left alone: the file gets a free name
		"<name>_<n>.ccd". */
	static void chooseTargetNames(const KORVINA::Project & project, const QString & projectFile, const QString & climateDir,
		std::vector<KORVINA::ClimateCond> & ccs, std::map<std::string, GeneratedFile> & files);
	/*! Shows the critical box of the conversion and returns false. */
	bool fail(const QString & text) const;

	QWidget *	m_parent;
	/*! See keptConditions(). */
	QStringList	m_keptConditions;
};

#endif // KorInterfaceDetailedConversionH
