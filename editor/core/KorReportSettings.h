#ifndef KorReportSettingsH
#define KorReportSettingsH

#include <map>
#include <set>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/Assessment.h>
#include <Panelo/ReportSettingsBase.h>
#include <Panelo/TableFormat.h>
#include <PLANO/ConstructionViewSettings.h>

/*! The options of the editor's reports, kept in the settings, and the settings of the 2D
	sketches shown in the reports of the open project, kept in the report sketch settings file
	(".rps") beside the project file.
*/
class KorReportSettings : public Panelo::ReportSettingsBase {
	Q_DECLARE_TR_FUNCTIONS(KorReportSettings)
public:
	/*! (frame type, number in frame) of a sketch. */
	typedef std::pair<int, int> SketchKey;

	/*! Frame types of the reports that a new configuration switches on. */
	enum DefaultFrame {
		FrameProjectInfo = 2,
		FrameConstruction = 4,
		FrameInterfaces = 5,
		FrameMoistureAccumulation = 9,
		FrameFrostRisk = 10,
		FrameMouldRisk = 11,
		FrameClimateDescription = 12,
		FrameClimateCharts = 13,
		FrameClimateAdditional = 14
	};

	/*! Project information, construction, interfaces and the location climate frames are activated. */
	KorReportSettings();

	void read(QSettings & settings) override;
	void write(QSettings & settings) override;
	int numberOfFrameTypes() const override { return 14; }

	/*! When the settings never stored a frame choice and this was not done before: activates the
		frames of the assessments in types (moisture accumulation, frost risk, mould risk). */
	void activateAssessmentFrames(const std::set<KORVINA::Assessment::AssessmentType> & types);

	bool hasSketch2D(int frameType, int numberInFrame) const;
	/*! A copy of the stored sketch settings, or default settings when there are none. */
	PLANO::ConstructionViewSettings sketch2D(int frameType, int numberInFrame) const;
	/*! The four setters mark the project modified (report sketch settings). */
	void setSketch2D(int frameType, int numberInFrame, const PLANO::ConstructionViewSettings & settings);
	void setSketch2DViewSettings(int frameType, int numberInFrame, const PLANO::SketchViewProperties & view);
	void setSketch2DLabelSettings(int frameType, int numberInFrame, const PLANO::MeasurementChainProperties & labels);
	void setSketch2DMeasurementChains(int frameType, int numberInFrame,
		const std::vector<PLANO::MeasurementChainInfo> & chains);

	/*! Replaces the sketch settings by the file's. False (map unchanged) when the file is missing
		or has no root; throws ZEK::Exception on malformed contents, leaving the map unchanged. */
	bool readSketch2D(const QString & fileName);
	/*! Writes the sketch settings, keeping the previous file as fileName + ".bak", or at the first
		free one of ".bak.1", ".bak.2", ... when a file the program did not keep stands at that name:
		the file records the backup it kept (name, size, SHA-256), and only that one is replaced by
		the next write; whatever else is at the names (a user's copy, a link, a folder) stays as it
		is. Nothing is written when there are none. False (logged) on failure, the file and the system's reason
		in reason when given; the old file and its backup stay as they were. Without backupOldFile
		(the old file is kept elsewhere) the backup stays as it is. A symbolic link at the name is
		followed to the sketch settings file it names; a link to a file that holds no sketch
		settings (a user's text) or to the sketch settings file of another project (beside a project
		file that is not the one of fileName) is replaced by the program's own file, and that file
		stays as it is. */
	bool writeSketch2D(const QString & fileName, QString * reason = nullptr, bool backupOldFile = true) const;

	/*! The sketch file that belongs to a project file: a final ".k6p" replaced by ".rps". */
	static QString sketchFileName(const QString & projectFileName);
	/*! The other project file whose sketch file sketchFileName(projectFileName) is: a project file
		without the suffix ("Wall") has the sketch file name of the one with it ("Wall.k6p"), and that
		one keeps it while it is there (a file, not the very file of projectFileName by a link).
		Empty when the sketch file is the project's own. */
	static QString sketchFileOwnerBeside(const QString & projectFileName);
	/*! The text of a sketch file without the records of the backups kept beside it (for a copy that
		goes elsewhere, a package: the records speak of files in the folder where they were made).
		Any other text is returned as it is. */
	static QByteArray withoutBackupRecords(const QByteArray & text);

	bool				m_wtaClimateCharts = false;
	bool				m_outdoorClimateCharts = false;
	bool				m_sourceClimateCharts = false;
	Panelo::TableFormat	m_tableFormat;
	bool				m_moistAccumulationFromTotal = true;
	bool				m_singleMoistAccumulationOutput = false;
	double				m_moistureAccumulationCheckPercentage = 1.0;
	bool				m_mouldCheckConstruction = false;
	bool				m_mouldCheckIsopleths = false;
	bool				m_mouldCheckVTT = false;
	int					m_mouldCheckVTTMaterial = 1;
	int					m_mouldCheckVTTSurface = 1;
	int					m_mouldCheckVTTDecline = 4;
	std::map<SketchKey, PLANO::ConstructionViewSettings>	m_sketchSettings2D;

private:
	/*! The frame choice came from the settings, or the assessment frames were switched on once. */
	bool				m_frameChoiceStored = false;

	/*! Marks the project modified after a sketch setting changed. */
	static void notifyModified();
};

#endif // KorReportSettingsH
