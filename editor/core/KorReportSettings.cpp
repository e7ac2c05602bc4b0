#include "KorReportSettings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

#include <tinyxml.h>

#include <KORVINA/ProjectFileWriter.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/SafeFileReplacement.h>

#include "KorFileCopy.h"
#include "KorProjectHandler.h"
#include "KorStaleTemporaries.h"

namespace {

const char * const ROOT_NAME = "KorvinaProjectReportSketchSettings";

void postError(const QString & msg, const char * funcId) {
	ZEK::postMessage(msg.toStdString(), ZEK::MessageType::Error, funcId, -1);
}

/*! The innermost message of the exception: the writer's own, which names the file and the
	system's reason. */
QString innermostMessage(const ZEK::Exception & ex) {
	return QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
															: ex.messageStack().front().m_message);
}

} // namespace


KorReportSettings::KorReportSettings() {
	// a new configuration shows something: the input report's project, construction (with its
	// materials) and interfaces, the location climate report's frames; the assessment frames
	// follow the project (activateAssessmentFrames)
	m_activatedFrames.insert({ FrameProjectInfo, FrameConstruction, FrameInterfaces, FrameClimateDescription,
							   FrameClimateCharts, FrameClimateAdditional });
	m_tableFormat.columns = 1;
	m_tableFormat.rows = 2;
	m_tableFormat.outerBorderWidth = m_outerBorderWidth;
	m_tableFormat.innerBorderWidth = m_innerBorderWidth;
	m_tableFormat.margin = 0;
	m_tableFormat.width = 100;
	m_tableFormat.backgroundColor = Qt::white;
	m_tableFormat.headerRows = 1;
}


void KorReportSettings::read(QSettings & settings) {
	settings.beginGroup("ReportSettings");
	if (settings.contains("ActivatedFrames"))
		m_frameChoiceStored = true;
	settings.endGroup();
	Panelo::ReportSettingsBase::read(settings);
	settings.beginGroup("KorReportSettings");
	m_wtaClimateCharts = settings.value("WTAClimateCharts", false).toBool();
	m_outdoorClimateCharts = settings.value("OutdoorClimateCharts", false).toBool();
	m_sourceClimateCharts = settings.value("SourceClimateCharts", false).toBool();
	m_moistAccumulationFromTotal = settings.value("MoistAccumulationFromTotal", true).toBool();
	m_singleMoistAccumulationOutput = settings.value("SingleMoistAccumulationOutput", false).toBool();
	{
		// a stored threshold that is no percentage gives way to the default
		bool ok = false;
		const double percentage = settings.value("MoistureAccumulationCheckPercentage", 1.0).toDouble(&ok);
		m_moistureAccumulationCheckPercentage = ok && std::isfinite(percentage) && percentage >= 0 && percentage <= 100
			? percentage : 1.0;
	}
	m_mouldCheckConstruction = settings.value("MouldCheckConstruction", false).toBool();
	m_mouldCheckIsopleths = settings.value("MouldCheckIsopleths", false).toBool();
	m_mouldCheckVTT = settings.value("MouldCheckVTT", false).toBool();
	m_mouldCheckVTTMaterial = settings.value("MouldCheckVTTMaterial", 1).toInt();
	m_mouldCheckVTTSurface = settings.value("MouldCheckVTTSurface", 1).toInt();
	m_mouldCheckVTTDecline = settings.value("MouldCheckVTTDecline", 4).toInt();
	settings.endGroup();
}


void KorReportSettings::activateAssessmentFrames(const std::set<KORVINA::Assessment::AssessmentType> & types) {
	if (m_frameChoiceStored)
		return;
	// once only: later reports keep what the user chose
	m_frameChoiceStored = true;
	using A = KORVINA::Assessment;
	if (types.count(A::AT_MoistureAccumulation) > 0 || types.count(A::AT_MoistureAccumulationSingle) > 0)
		m_activatedFrames.insert(FrameMoistureAccumulation);
	if (types.count(A::AT_IceCriteriaDIN4108) > 0)
		m_activatedFrames.insert(FrameFrostRisk);
	if (types.count(A::AT_MoldGrowth) > 0)
		m_activatedFrames.insert(FrameMouldRisk);
}


void KorReportSettings::write(QSettings & settings) {
	Panelo::ReportSettingsBase::write(settings);
	settings.beginGroup("KorReportSettings");
	settings.setValue("WTAClimateCharts", m_wtaClimateCharts);
	settings.setValue("OutdoorClimateCharts", m_outdoorClimateCharts);
	settings.setValue("SourceClimateCharts", m_sourceClimateCharts);
	settings.setValue("MoistAccumulationFromTotal", m_moistAccumulationFromTotal);
	settings.setValue("SingleMoistAccumulationOutput", m_singleMoistAccumulationOutput);
	settings.setValue("MoistureAccumulationCheckPercentage", m_moistureAccumulationCheckPercentage);
	settings.setValue("MouldCheckConstruction", m_mouldCheckConstruction);
	settings.setValue("MouldCheckIsopleths", m_mouldCheckIsopleths);
	settings.setValue("MouldCheckVTT", m_mouldCheckVTT);
	settings.setValue("MouldCheckVTTMaterial", m_mouldCheckVTTMaterial);
	settings.setValue("MouldCheckVTTSurface", m_mouldCheckVTTSurface);
	settings.setValue("MouldCheckVTTDecline", m_mouldCheckVTTDecline);
	settings.endGroup();
}


bool KorReportSettings::hasSketch2D(int frameType, int numberInFrame) const {
	return m_sketchSettings2D.count(SketchKey(frameType, numberInFrame)) > 0;
}


PLANO::ConstructionViewSettings KorReportSettings::sketch2D(int frameType, int numberInFrame) const {
	auto it = m_sketchSettings2D.find(SketchKey(frameType, numberInFrame));
	if (it == m_sketchSettings2D.end())
		return PLANO::ConstructionViewSettings();
	return it->second;
}


void KorReportSettings::setSketch2D(int frameType, int numberInFrame, const PLANO::ConstructionViewSettings & settings) {
	m_sketchSettings2D[SketchKey(frameType, numberInFrame)] = settings;
	notifyModified();
}


void KorReportSettings::setSketch2DViewSettings(int frameType, int numberInFrame, const PLANO::SketchViewProperties & view) {
	m_sketchSettings2D[SketchKey(frameType, numberInFrame)].m_viewProperties = view;
	notifyModified();
}


void KorReportSettings::setSketch2DLabelSettings(int frameType, int numberInFrame,
	const PLANO::MeasurementChainProperties & labels)
{
	m_sketchSettings2D[SketchKey(frameType, numberInFrame)].m_chainProperties = labels;
	notifyModified();
}


void KorReportSettings::setSketch2DMeasurementChains(int frameType, int numberInFrame,
	const std::vector<PLANO::MeasurementChainInfo> & chains)
{
	m_sketchSettings2D[SketchKey(frameType, numberInFrame)].m_measurementChains = chains;
	notifyModified();
}


void KorReportSettings::notifyModified() {
	if (KorProjectHandler::instance() != nullptr)
		KorProjectHandler::instance()->setModified(KorProjectHandler::ReportSketchSettingsModified, nullptr);
}


namespace {

/*! The number of lines of the file (a last line without line break counts). */
int lineCount(const QString & fileName) {
	QFile file(fileName);
	if (!file.open(QIODevice::ReadOnly))
		return 0;
	const QByteArray bytes = file.readAll();
	return bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

/*! The attribute of a sketch element as a whole number: 0 when it is missing; throws (naming the
	line) when it is there but no whole number. */
int keyAttribute(const TiXmlElement * e, const char * name) {
	const char * value = e->Attribute(name);
	if (value == nullptr)
		return 0;
	bool ok = false;
	const int number = QString::fromUtf8(value).trimmed().toInt(&ok);
	if (!ok)
		throw ZEK::Exception(ZEK::MessageFormatter("Error in line %1 of report sketch file:\nAttribute '%2' of '%3' "
			"is no whole number: '%4'.").arg(e->Row()).arg(name).arg(e->ValueStr()).arg(value),
			"[KorReportSettings::readSketch2D]");
	return number;
}

/*! True when the text begins as a sketch settings file: its first element (after an XML
	declaration, comments and white space) is the sketch settings root; a cut or damaged file
	of the program counts too. */
bool beginsAsSketchFile(const QByteArray & text) {
	return KorStaleTemporaries::beginsWithElement(text, ROOT_NAME);
}

/*! The element of a sketch settings file that records the backup its writer kept of the file
	before: the backup's name, its folder (the canonical path), its size and its SHA-256. The backup at that name is
	the program's own only while it still has that size and hash: any other file there (a user's
	copy, one the user changed) is never replaced. */
const char * const BACKUP_RECORD = "Backup";

/*! The record of the kept backup that the sketch settings text holds (empty name when none). */
struct BackupRecord {
	QString		m_name;
	/*! The folder the backup is in (its canonical path), for a file that project files in several
		folders share through links; empty in a record that names none (the folder of the file). */
	QString		m_folder;
	qint64		m_size = -1;
	QByteArray	m_hash;
};

QByteArray sha256Of(const QByteArray & bytes) {
	return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

/*! The records of the kept backups that the sketch settings text holds: the one of its writer, and
	those of the other project names that share the file (through links), each of its own name. */
std::vector<BackupRecord> backupRecordsOf(const QByteArray & text) {
	std::vector<BackupRecord> records;
	TiXmlDocument doc;
	doc.Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
	const TiXmlElement * root = doc.Error() ? nullptr : doc.RootElement();
	const TiXmlElement * e = root == nullptr || root->ValueStr() != ROOT_NAME ? nullptr : root->FirstChildElement(BACKUP_RECORD);
	for (; e != nullptr; e = e->NextSiblingElement(BACKUP_RECORD)) {
		if (e->Attribute("file") == nullptr || e->Attribute("size") == nullptr || e->Attribute("sha256") == nullptr)
			continue;
		BackupRecord record;
		bool ok = false;
		record.m_size = QByteArray(e->Attribute("size")).toLongLong(&ok);
		const QString name = QString::fromUtf8(e->Attribute("file"));
		// a name in the folder of the file only
		if (!ok || name.isEmpty() || name.contains('/') || name == "." || name == "..")
			continue;
		record.m_name = name;
		record.m_hash = QByteArray(e->Attribute("sha256")).toLower();
		// (only an absolute folder: no record leads anywhere relative to where it is read)
		if (e->Attribute("folder") != nullptr) {
			record.m_folder = QString::fromUtf8(e->Attribute("folder"));
			if (!record.m_folder.startsWith('/'))
				continue;
		}
		records.push_back(record);
	}
	return records;
}

/*! True when the file at the name is the backup the record describes: a regular file (no link)
	of the recorded name, size and hash. */
bool isRecordedBackup(const QString & name, const std::vector<BackupRecord> & records, KorFileCopy::Identity & identity) {
	const QString fileName = QFileInfo(name).fileName();
	// (several records may name it: those of folders this file's folder was before)
	const auto recorded = [&](qint64 size) {
		return std::any_of(records.begin(), records.end(), [&](const BackupRecord & r) {
			return !r.m_name.isEmpty() && r.m_name == fileName && r.m_size == size;
		});
	};
	struct stat st;
	if (::lstat(QFile::encodeName(name).constData(), &st) != 0 || !S_ISREG(st.st_mode) || !recorded(st.st_size))
		return false;
	QFile file(name);
	if (!file.open(QIODevice::ReadOnly))
		return false;
	// the identity is that of the file whose bytes were read (and that was found at the name)
	struct stat opened;
	if (::fstat(file.handle(), &opened) != 0 || opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
		return false;
	const QByteArray bytes = file.readAll();
	const QByteArray hash = sha256Of(bytes);
	if (!std::any_of(records.begin(), records.end(), [&](const BackupRecord & r) {
			return r.m_name == fileName && r.m_size == bytes.size() && r.m_hash == hash;
		}))
	{
		return false;
	}
	identity.m_device = static_cast<unsigned long long>(opened.st_dev);
	identity.m_inode = static_cast<unsigned long long>(opened.st_ino);
	identity.m_known = true;
	return true;
}

/*! The folder of the file: its canonical path (the absolute one when it has none). */
QString folderOf(const QString & fileName) {
	const QString absolute = QFileInfo(fileName).absolutePath();
	const QString canonical = QDir(absolute).canonicalPath();
	return canonical.isEmpty() ? absolute : canonical;
}

/*! True when the recorded folder is the folder of ownFolder (a canonical path): the same path, or
	one that names the same directory (a link left at a moved folder's old name, a bind mount). */
bool isOwnFolder(const QString & recorded, const QString & ownFolder) {
	if (recorded == ownFolder)
		return true;
	struct stat there;
	struct stat own;
	return !recorded.isEmpty() && ::stat(QFile::encodeName(recorded).constData(), &there) == 0
		&& ::stat(QFile::encodeName(ownFolder).constData(), &own) == 0 && S_ISDIR(there.st_mode)
		&& there.st_dev == own.st_dev && there.st_ino == own.st_ino;
}

/*! True when the record's folder still reaches the sketch settings file (by a link there, of the
	name its backup's name is made of): project files in that folder share this file. */
bool sharesFile(const BackupRecord & record, const QString & fileName) {
	static const QRegularExpression backupSuffix("\\.bak(\\.[0-9]+)?$");
	QString name = record.m_name;
	name.remove(backupSuffix);
	if (name.isEmpty() || name == record.m_name)
		return false;
	const QString there = QFileInfo(record.m_folder + "/" + name).canonicalFilePath();
	return !there.isEmpty() && there == QFileInfo(fileName).canonicalFilePath();
}

/*! The project file a sketch settings file belongs to: the one of its name beside it. */
QString projectFileOf(const QString & sketchFileName) {
	QString name = sketchFileName;
	if (name.endsWith(".rps"))
		name.chop(4);
	return name + ".k6p";
}

/*! True for a symbolic link at the name whose file is there and holds no sketch settings (a
	user's text), or is the sketch settings file of another project (beside a project file that is
	not the one of this name): that file is not the program's to write here. */
bool linksToForeignFile(const QString & fileName) {
	const QFileInfo info(fileName);
	// only a regular file is looked into (a FIFO is never opened: the writer refuses it)
	if (!info.isSymLink() || !info.isFile())
		return false;
	const QString linked = info.canonicalFilePath();
	if (linked.endsWith(".rps")) {
		const QFileInfo owner(projectFileOf(linked));
		if (owner.isFile() && owner.canonicalFilePath() != QFileInfo(projectFileOf(fileName)).canonicalFilePath())
			return true;
	}
	QFile file(fileName);
	if (!file.open(QIODevice::ReadOnly))
		return false;
	return !beginsAsSketchFile(file.read(64 * 1024));
}

} // namespace


bool KorReportSettings::readSketch2D(const QString & fileName) {
	const char * const FUNC_ID = "[KorReportSettings::readSketch2D]";
	if (!QFileInfo::exists(fileName)) {
		postError(tr("File '%1' does not exist or permissions are missing for accessing the file.").arg(fileName), FUNC_ID);
		return false;
	}
	// a folder (or a device) of that name is no settings file: its "size" is no length to read
	if (!QFileInfo(fileName).isFile()) {
		postError(tr("'%1' is no file.").arg(fileName), FUNC_ID);
		return false;
	}
	TiXmlDocument doc;
	if (!doc.LoadFile(fileName.toStdString().c_str(), TIXML_ENCODING_UTF8)) {
		// the parser gives no line (0) or the one after the last for a file that ends too early
		const int lines = lineCount(fileName);
		if (doc.ErrorRow() < 1 || doc.ErrorRow() > lines)
			throw ZEK::Exception(ZEK::MessageFormatter("Error at the end of report sketch file (line %1):\n%2")
				.arg(std::max(lines, 1)).arg(doc.ErrorDesc()), FUNC_ID);
		throw ZEK::Exception(ZEK::MessageFormatter("Error in line %1 of report sketch file:\n%2")
			.arg(doc.ErrorRow()).arg(doc.ErrorDesc()), FUNC_ID);
	}
	const TiXmlElement * root = doc.RootElement();
	if (root == nullptr)
		return false;
	if (root->ValueStr() != ROOT_NAME)
		throw ZEK::Exception("Expected KorvinaProjectReportSketchSettings as root node in XML file.", FUNC_ID);

	std::map<SketchKey, PLANO::ConstructionViewSettings> sketches;
	for (const TiXmlElement * e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
		if (e->ValueStr() != "SketchSetting")
			continue;
		// a key that is no whole number or one given twice would silently merge two sketches
		const SketchKey key(keyAttribute(e, "FrameType"), keyAttribute(e, "NumberInFrame"));
		if (sketches.count(key) != 0)
			throw ZEK::Exception(ZEK::MessageFormatter("Error in line %1 of report sketch file:\nA second '%2' for "
				"FrameType %3 and NumberInFrame %4.").arg(e->Row()).arg(e->ValueStr()).arg(key.first).arg(key.second), FUNC_ID);
		try {
			sketches[key].readXML(e);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Invalid format of xml element '%1' in section "
				"'KorvinaProjectReportSketchSettings'").arg(e->ValueStr()), FUNC_ID);
		}
		catch (std::exception & ex) {
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nInvalid format of xml element '%2' in section "
				"'KorvinaProjectReportSketchSettings'").arg(ex.what()).arg(e->ValueStr()), FUNC_ID);
		}
	}
	m_sketchSettings2D.swap(sketches);
	return true;
}


bool KorReportSettings::writeSketch2D(const QString & fileName, QString * reason, bool backupOldFile) const {
	const char * const FUNC_ID = "[KorReportSettings::writeSketch2D]";
	QString ignored;
	QString & why = reason != nullptr ? *reason : ignored;
	why.clear();
	if (m_sketchSettings2D.empty())
		return true;

	TiXmlDocument doc;
	doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
	TiXmlElement * root = new TiXmlElement(ROOT_NAME);
	doc.LinkEndChild(root);
	root->SetAttribute("xmlns", KORVINA::ProjectFileWriter::NAMESPACE_URI);
	root->SetAttribute("fileVersion", "6.1");
	for (const auto & entry : m_sketchSettings2D) {
		TiXmlElement * e = new TiXmlElement("SketchSetting");
		root->LinkEndChild(e);
		e->SetAttribute("FrameType", entry.first.first);
		e->SetAttribute("NumberInFrame", entry.first.second);
		entry.second.writeXML(e);
	}

	// what a writer killed before its commit left for the file (a cut sketch text, or a cut copy
	// of the file as it is) goes first; a user's file of such a name stays
	KorStaleTemporaries::removeOf(fileName, [fileName](const QByteArray & bytes) {
		return KorStaleTemporaries::xmlWithRoot(ROOT_NAME)(bytes) || KorStaleTemporaries::copyOf(fileName)(bytes);
	});
	const KorStaleTemporaries::OwnBytes copyOfFile = KorStaleTemporaries::copyOf(fileName);
	KorStaleTemporaries::removeOf(fileName + ".bak", copyOfFile);

	// the backup keeps the old file at "<name>.bak", or at the first of "<name>.bak.1", ".2", ... that
	// is free when a file of the user's stands there: only the program's own backup, the one the
	// old file records, is replaced; the new file records the backup kept now
	QByteArray old;
	QString backup;
	bool replaceBackup = false;
	// the file found to be the recorded backup: only that one is replaced
	KorFileCopy::Identity recordedIdentity;
	// (only a file is read: a FIFO or a folder at the name is refused by the writer)
	if (backupOldFile && QFileInfo(fileName).isFile()) {
		QFile oldFile(fileName);
		if (!oldFile.open(QIODevice::ReadOnly)) {
			why = tr("Cannot create backup file '%1': %2.").arg(fileName + ".bak", oldFile.errorString());
			postError(why, FUNC_ID);
			return false;
		}
		old = oldFile.readAll();
		oldFile.close();
		// the old backup is a copy of the old file's own backup, also when the old file is one of
		// the program's left cut: then no record is read and nothing at the names is replaced
		const std::vector<BackupRecord> records = backupRecordsOf(old);
		// project files in other folders may share the file (through links): the records of this
		// folder are those that name it (or no folder)
		// folders in several places (through links); a record of a folder that no longer reaches
		// this file (a folder renamed, moved or copied since, one removed) is this folder's, at
		// the name it records
		const QString ownFolder = folderOf(fileName);
		std::vector<BackupRecord> here;
		std::vector<BackupRecord> sharers;
		// the records of folders gone (moved away, say) whose backup is not here: such a folder
		// finds its record again where it is now
		std::vector<BackupRecord> carried;
		for (const BackupRecord & r : records) {
			// (a record of a folder that names this very directory, by a link left at its old name,
			// say, is this folder's: its backup is the one kept here)
			if (r.m_folder.isEmpty() || isOwnFolder(r.m_folder, ownFolder) || !sharesFile(r, fileName)) {
				here.push_back(r);
				KorFileCopy::Identity ignoredIdentity;
				if (!r.m_folder.isEmpty() && !isOwnFolder(r.m_folder, ownFolder) && !QFileInfo(r.m_folder).isDir()
					&& !isRecordedBackup(ownFolder + "/" + r.m_name, { r }, ignoredIdentity))
				{
					carried.push_back(r);
				}
			}
			else
				sharers.push_back(r);
		}
		// a save killed right after its copy took the recorded backup's place left that older
		// backup at its temporary name: it is the program's own (its bytes are the recorded ones)
		for (const BackupRecord & r : here)
			KorStaleTemporaries::removeOf(ownFolder + "/" + r.m_name, [&r](const QByteArray & bytes) {
				return bytes.size() == r.m_size && sha256Of(bytes) == r.m_hash;
			});
		// a name the folder refuses (too long) is no taken name: no backup can be made there
		int refused = 0;
		for (int i = 0; i < 1000 && backup.isEmpty() && refused == 0; ++i) {
			const QString name = fileName + ".bak" + (i == 0 ? QString() : "." + QString::number(i));
			struct stat st;
			if (::lstat(QFile::encodeName(name).constData(), &st) != 0) {
				if (errno == ENOENT)
					backup = name;
				else
					refused = errno;
			}
			else if (isRecordedBackup(name, here, recordedIdentity)) {
				backup = name;
				replaceBackup = true;
			}
		}
		if (refused != 0) {
			// as for the project file: the backup that cannot be made is told in the log, and the
			// new settings are written all the same
			postError(tr("Cannot create backup file '%1': %2.").arg(fileName + ".bak",
				QString::fromLocal8Bit(std::strerror(refused))), FUNC_ID);
			old.clear();
		}
		else if (backup.isEmpty()) {
			why = tr("Cannot create backup file '%1': %2.").arg(fileName + ".bak", tr("every name for it is taken"));
			postError(why, FUNC_ID);
			return false;
		}
		if (!backup.isEmpty()) {
			if (backup != fileName + ".bak")
				KorStaleTemporaries::removeOf(backup, copyOfFile);
			TiXmlElement * e = new TiXmlElement(BACKUP_RECORD);
			root->LinkEndChild(e);
			e->SetAttribute("file", QFileInfo(backup).fileName().toUtf8().constData());
			e->SetAttribute("folder", ownFolder.toUtf8().constData());
			e->SetAttribute("size", QByteArray::number(old.size()).constData());
			e->SetAttribute("sha256", sha256Of(old).constData());
		}
		// a file shared by other project names (links to it, also from other folders) keeps the
		// records of their backups while those are still what was recorded: each name keeps its
		// one backup in its folder
		// (this name's own records go: it keeps one backup, recorded above; those of other names in
		// this folder are kept once each, under this folder)
		const QString own = QFileInfo(fileName).fileName() + ".bak";
		std::vector<BackupRecord> kept;
		for (const BackupRecord & r : here) {
			const bool keptBefore = std::any_of(kept.begin(), kept.end(),
				[&r](const BackupRecord & k) { return k.m_name == r.m_name; });
			KorFileCopy::Identity ignoredIdentity;
			if (r.m_name == own || r.m_name.startsWith(own + ".") || keptBefore
				|| !isRecordedBackup(ownFolder + "/" + r.m_name, { r }, ignoredIdentity))
			{
				continue;
			}
			kept.push_back(r);
			kept.back().m_folder = ownFolder;
		}
		kept.insert(kept.end(), sharers.begin(), sharers.end());
		const std::size_t checked = kept.size();
		kept.insert(kept.end(), carried.begin(), carried.end());
		for (std::size_t i = 0; i < kept.size(); ++i) {
			const BackupRecord & r = kept[i];
			const QString & folder = r.m_folder;
			KorFileCopy::Identity ignoredIdentity;
			if (i < checked && !isRecordedBackup(folder + "/" + r.m_name, { r }, ignoredIdentity))
				continue;
			TiXmlElement * e = new TiXmlElement(BACKUP_RECORD);
			root->LinkEndChild(e);
			e->SetAttribute("file", r.m_name.toUtf8().constData());
			e->SetAttribute("folder", folder.toUtf8().constData());
			e->SetAttribute("size", QByteArray::number(r.m_size).constData());
			e->SetAttribute("sha256", r.m_hash.constData());
		}
	}

	// the new text is complete in its temporary file (a write-protected or a full target is refused
	// there) before the backup is made and the old file goes
	// a link at the name is followed to the sketch settings file it names; one to a file of other
	// contents (a user's text) is replaced by the program's own file, and that file stays as it is
	ZEK::SafeFileReplacement target(ZEK::Path(fileName.toStdString()), linksToForeignFile(fileName));
	try {
		TiXmlPrinter printer;
		doc.Accept(&printer);
		// TinyXML's SaveFile misses a failed last flush: the text is written through checked writes
		std::ostream & out = target.open(FUNC_ID);
		out.write(printer.CStr(), static_cast<std::streamsize>(printer.Size()));
		// a full disk shows here, before the backup is touched (commit() throws with the reason)
		if (!out.flush())
			target.commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		why = innermostMessage(ex);
		postError(tr("Cannot create/write file '%1' (path does not exist or missing permissions).").arg(fileName), FUNC_ID);
		return false;
	}

	// the backup bears its name only when complete: no torn backup is ever left, and the program's
	// own older one is never lost first
	// (the older backup replaced is kept aside until the new file is in place: a failed write puts
	// it back, so the old file's record still names its backup)
	KorFileCopy::Identity backupIdentity;
	QString olderKept;
	if (!backup.isEmpty() && !KorFileCopy::writeBackupAt(fileName, old, backup, recordedIdentity, why, &backupIdentity,
			&olderKept))
	{
		postError(why, FUNC_ID);
		return false;
	}

	try {
		target.commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		why = innermostMessage(ex);
		postError(tr("Cannot create/write file '%1' (path does not exist or missing permissions).").arg(fileName), FUNC_ID);
		// a backup made new for this write goes again: the old file records none of that name; the
		// older one it replaced gets its name back
		if (!olderKept.isEmpty())
			KorFileCopy::restoreOlderBackup(olderKept, backup, recordedIdentity, backupIdentity);
		else if (!backup.isEmpty() && !replaceBackup)
			KorFileCopy::removeIfStill(backup, backupIdentity);
		return false;
	}
	if (!olderKept.isEmpty())
		KorFileCopy::removeIfStill(olderKept, recordedIdentity);
	return true;
}


QString KorReportSettings::sketchFileName(const QString & projectFileName) {
	QString name = projectFileName;
	if (name.endsWith(".k6p"))
		name.chop(4);
	return name + ".rps";
}


QByteArray KorReportSettings::withoutBackupRecords(const QByteArray & text) {
	if (!beginsAsSketchFile(text))
		return text;
	// (attribute values are written escaped: no '>' inside the element)
	static const QRegularExpression record(QString("[ \\t]*<%1\\b[^>]*/>[ \\t]*\\r?\\n?").arg(BACKUP_RECORD));
	return QString::fromUtf8(text).remove(record).toUtf8();
}


QString KorReportSettings::sketchFileOwnerBeside(const QString & projectFileName) {
	if (projectFileName.endsWith(".k6p"))
		return QString();
	const QString owner = projectFileName + ".k6p";
	const QFileInfo ownerInfo(owner);
	if (!ownerInfo.isFile())
		return QString();
	const QFileInfo project(projectFileName);
	if (project.exists() && project.canonicalFilePath() == ownerInfo.canonicalFilePath())
		return QString();
	return owner;
}
