/*
 * Base code of the project reports: it takes the project out of the report data handed in, keeps
 * the pointer and has the project helper describe it, and proposes a PDF name from the project
 * file. Derived documents set the data first and then build their frames, since initFrames here
 * just empties the list.
 */
#include "KorReportBase.h"

#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <QTextOption>

#include <KORVINA/Project.h>

#include "KorProjectHandler.h"
#include "KorReportSettings.h"

KorReportBase::KorReportBase(Panelo::ReportSettingsBase * settings, int fontPointSize) :
	Panelo::Report(settings, fontPointSize)
{
	// The getter returns a copy, so the changed option has to be set back on the document.
	QTextOption option = m_textDocument->defaultTextOption();
	// a word longer than its line (a file path) breaks instead of being cut off at the edge
	option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	m_textDocument->setDefaultTextOption(option);
}


KorReportBase::~KorReportBase() = default;


void KorReportBase::setReportData(const Panelo::ReportData * data) {
	// Data of another type gives null here, which clears the project instead of keeping the former
	// one.
	const auto * projectData = dynamic_cast<const Panelo::ReportData1<const KORVINA::Project> *>(data);
	m_project = projectData != nullptr ? projectData->m_data : nullptr;
	m_projectHelper.setProject(m_project);
}


void KorReportBase::initFrames() {
	clearFrames();
}


KorReportSettings * KorReportBase::reportSettings() const {
	return static_cast<KorReportSettings *>(m_reportSettings);
}


QString KorReportBase::suggestedFileName() const {
	return pdfFileName(m_project, m_fileNameTag);
}


QString KorReportBase::pdfFileName(const KORVINA::Project * project, const QString & tag) {
	QString projectFile = project != nullptr ? QString::fromStdString(project->m_projectFile) : QString();
	// A project without a file name of its own falls back on the file of the project open in the
	// editor.
	if (projectFile.isEmpty() && KorProjectHandler::instance() != nullptr && KorProjectHandler::instance()->isValid())
		projectFile = KorProjectHandler::instance()->projectFile();
	if (projectFile.isEmpty())
		return QString();
	// Only the last suffix is dropped: "wall.v2.xyz" with the tag "Report" becomes
	// "wall.v2_Report.pdf".
	const QFileInfo info(projectFile);
	return QDir(info.absolutePath()).filePath(info.completeBaseName() + "_" + tag + ".pdf");
}
