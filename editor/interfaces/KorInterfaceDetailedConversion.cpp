#include "KorInterfaceDetailedConversion.h"

#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>

#include <tinyxml.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ClimateDataFileOptions.h>
#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceModelBase.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include "KorAppInterface.h"
#include "KorFreeFileName.h"
#include "KorProjectHandler.h"
#include "KorUndoAddListItem.h"
#include "KorUndoCommandBase.h"
#include "KorUndoModifyBoundaryCond.h"
#include "KorUndoModifyClimateCond.h"
#include "KorUndoReplaceClimateFiles.h"

namespace {

QString tr(const char * text) {
	return QCoreApplication::translate("KorInterfaceEditDialog", text);
}

QString title() {
	return tr("Generating indoor climate data files");
}

/*! The element a condition writes into a project file, as text: two conditions that write the
	same text are the same. */
template <typename T>
std::string xmlText(const T & item) {
	TiXmlElement parent("Conditions");
	item.writeXML(&parent);
	TiXmlPrinter printer;
	parent.Accept(&printer);
	return printer.CStr();
}

/*! The bytes of a file; empty when it cannot be read. */
QByteArray fileBytes(const QString & path) {
	QFile file(path);
	return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/*! Position of the item with that name; -1 for none. */
template <typename T>
int indexOfName(const std::vector<T> & items, const std::string & name) {
	for (std::size_t i = 0; i < items.size(); ++i)
		if (items[i].m_name == name)
			return static_cast<int>(i);
	return -1;
}

/*! The canonical file (no column selection) a tabulated condition reads; empty for none. */
QString fileRead(const KORVINA::ClimateCond & cc) {
	if (cc.m_kind != KORVINA::ClimateCond::CK_TabulatedData)
		return QString();
	QString file;
	try {
		file = QString::fromStdString(KorProjectHandler::instance()->replacePathPlaceholders(cc.m_filename).str());
	}
	catch (ZEK::Exception &) {
		return QString();
	}
	const int suffix = file.indexOf('?');
	if (suffix >= 0)
		file.truncate(suffix);
	return KorFreeFileName::canonicalPath(file);
}

/*! The files (canonical paths) that the project's tabulated climate conditions read whose
	names are none of the generated conditions' names. */
QStringList filesReadByOtherConditions(const KORVINA::Project & project, const std::vector<KORVINA::ClimateCond> & generated) {
	QStringList files;
	for (const KORVINA::ClimateCond & cc : project.m_conditions.m_climateConditions) {
		const QString file = fileRead(cc);
		if (!file.isEmpty() && indexOfName(generated, cc.m_name) < 0)
			files << file;
	}
	return files;
}

/*! True when name is the generated name or one of the free names made from it ("<base>_<n>.<suffix>"). */
bool ofGeneratedName(const QString & name, const QString & generated) {
	if (name == generated)
		return true;
	const QFileInfo info(generated);
	const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
	const QString base = info.completeBaseName() + "_";
	if (!name.startsWith(base) || !name.endsWith(suffix) || name.size() <= base.size() + suffix.size())
		return false;
	bool number = false;
	name.mid(base.size(), name.size() - base.size() - suffix.size()).toUInt(&number);
	return number;
}

} // namespace


void KorInterfaceDetailedConversion::chooseTargetNames(const KORVINA::Project & project, const QString & projectFile,
	const QString & climateDir, std::vector<KORVINA::ClimateCond> & ccs, std::map<std::string, GeneratedFile> & files)
{
	const QString projectFolder = QFileInfo(projectFile).absolutePath();
	const QStringList allProjects = KorFreeFileName::projectFileTexts(projectFolder);
	// when not every project file of the folder could be read, any file may be read by one
	bool allProjectsRead = true;
	const QStringList otherProjects = KorFreeFileName::projectFileTexts(projectFolder, projectFile, &allProjectsRead);
	const QStringList readByOthers = filesReadByOtherConditions(project, ccs);
	QStringList readByAny;
	for (const KORVINA::ClimateCond & cc : project.m_conditions.m_climateConditions)
		readByAny << fileRead(cc).toLower();
	// the folder as the conditions' files are compared: through whatever links lead there
	const QString canonicalClimateDir = KorFreeFileName::canonicalPath(climateDir);
	QStringList chosen;
	for (KORVINA::ClimateCond & cc : ccs) {
		const auto file = files.find(cc.m_name);
		if (file == files.end())
			continue;
		const QString generatedName = QString::fromStdString(file->second.m_generated);
		QString target;
		// the file the condition of this name reads, written by an earlier conversion: it is
		// replaced, after the question when it differs; unless another condition, or another
		// project in the folder, reads it too
		const int index = indexOfName(project.m_conditions.m_climateConditions, cc.m_name);
		if (index >= 0 && allProjectsRead) {
			const QString own = fileRead(project.m_conditions.m_climateConditions[static_cast<unsigned int>(index)]);
			const QFileInfo info(own);
			if (!own.isEmpty() && info.absolutePath() == canonicalClimateDir && ofGeneratedName(info.fileName(), generatedName)
				&& !readByOthers.contains(own) && !KorFreeFileName::referenced(otherProjects, "climate", info.fileName())
				&& !chosen.contains(info.fileName().toLower()))
			{
				target = info.fileName();
			}
		}
		// any other file there is somebody's: the new one gets a name that nothing takes
		if (target.isEmpty()) {
			const QFileInfo info(generatedName);
			const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
			target = KorFreeFileName::freeName(climateDir, "climate", allProjects, generatedName,
				[&](int n) { return info.completeBaseName() + "_" + QString::number(n) + suffix; },
				[&](const QString & name) {
					return chosen.contains(name.toLower()) || readByAny.contains((canonicalClimateDir + "/" + name).toLower());
				});
		}
		chosen << target.toLower();
		file->second.m_target = target.toStdString();
		cc.m_filename = ZEK::Path("${Project Directory}/climate/" + file->second.m_target);
	}
}


bool KorInterfaceDetailedConversion::fail(const QString & text) const {
	Panelo::Dialogs::critical(m_parent, title(), text);
	return false;
}


bool KorInterfaceDetailedConversion::convert(const KORVINA::Interface & source, KORVINA::Interface & detailed) {
	std::vector<KORVINA::BoundaryCond> bcs;
	std::vector<KORVINA::ClimateCond> ccs;
	// the folder the climate data files are generated into, the file of each condition's name
	// there, and the folder they belong in
	std::unique_ptr<QTemporaryDir> generated;
	std::map<std::string, GeneratedFile> generatedFiles;
	QString climateDir;
	try {
		source.generateDetailedInterface(detailed, bcs, ccs);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return fail(tr("Cannot create necessary climate data!") + "\n" + QString::fromStdString(ex.what()));
	}

	KORVINA::InterfaceModelBase * model = detailed.interfaceModel();
	const KORVINA::ClimateModelDataBase * climateModel = model == nullptr ? nullptr : model->climateModelData().get();
	if (climateModel != nullptr && !climateModel->isReadyWithoutGeneration()) {
		KorProjectHandler * handler = KorProjectHandler::instance();
		if (handler->projectFile().isEmpty())
			return fail(tr("The project file needs to be saved first, in order to determine save location for indoor "
				"climate data files to be generated. Please save the project first!"));

		const QString noClimateFile = tr("Generation of indoor climate data requires a climate data file. "
			"Please select a weather file first in the location settings!");
		ZEK::Path climateFile;
		try {
			climateFile = handler->replacePathPlaceholders(handler->project().m_init.m_climateDataFilePath);
		}
		catch (ZEK::Exception & ex) {
			// a folder that neither the project nor the settings name
			ex.writeMessageStack();
			return fail(noClimateFile + "\n" + QString::fromStdString(ex.what()));
		}
		if (!climateFile.isValid() || !climateFile.exists())
			return fail(noClimateFile);

		WTX::ClimateDataLoader climateData;
		try {
			climateData.readClimateData(climateFile, false);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			return fail(tr("Error reading climate data file. Please select a valid weather file first in the location settings!"));
		}

		// the generated files go only into the directory "climate" beside the project file
		const QString directory = QFileInfo(handler->projectFile()).absolutePath() + "/climate";
		const std::filesystem::path dirPath(directory.toStdString());
		std::error_code ec;
		if (std::filesystem::exists(dirPath, ec) && !std::filesystem::is_directory(dirPath, ec))
			return fail(tr("Cannot create directory '%1' for CCD climate data. A file already exists with this name. "
				"Please rename the file first!").arg(directory));
		std::filesystem::create_directories(dirPath, ec);
		if (ec || !std::filesystem::is_directory(dirPath, ec))
			return fail(tr("Cannot create directory '%1' for CCD climate data (maybe missing permissions?).").arg(directory));

		Panelo::Dialogs::information(m_parent, title(),
			tr("Climate data files for indoor temperature and relative humidity will be created in directory '%1'").arg(directory));

		if (!climateModel->hasConditions(ccs, true))
			return fail(tr("Cannot create necessary climate data!"));
		// the files are written into a folder of their own first: those of an earlier conversion
		// stay as they are until the user decided which conditions are replaced (same file
		// system, so that they can be moved in)
		generated.reset(new QTemporaryDir(directory + "/.conversion-XXXXXX"));
		if (!generated->isValid())
			return fail(tr("Cannot create directory '%1' for CCD climate data (maybe missing permissions?).").arg(directory));
		KORVINA::ClimateDataFileOptions options;
		options.m_directory = ZEK::Path(generated->path().toStdString());
		options.m_referToFile = true;
		// the project is changed only after every file was written
		try {
			if (!model->climateModelData()->generate(ccs, &climateData, options))
				throw ZEK::Exception("Error creating climate data for WTA model, climate conditions not correctly generated "
					"from climate model.", "[KorInterfaceDetailedConversion::convert]");
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			return fail(tr("Cannot create necessary climate data!") + "\n" + QString::fromStdString(ex.what()));
		}

		// the files are found through the project's own folder, so that the project can be moved
		const std::string prefix = generated->path().toStdString() + "/";
		for (KORVINA::ClimateCond & cc : ccs) {
			const std::string file = cc.m_filename.str();
			if (file.compare(0, prefix.size(), prefix) == 0)
				generatedFiles[cc.m_name] = GeneratedFile{ file.substr(prefix.size()), std::string() };
		}
		climateDir = QDir::cleanPath(directory);
		chooseTargetNames(handler->project(), handler->projectFile(), climateDir, ccs, generatedFiles);
		// a place that cannot take its file is found before anything is asked or changed
		for (const auto & file : generatedFiles) {
			const QString target = climateDir + "/" + QString::fromStdString(file.second.m_target);
			const QFileInfo info(target);
			if (info.exists() && (!info.isFile() || !info.isWritable()))
				return fail(tr("Cannot create necessary climate data!") + "\n"
					+ tr("Cannot open climate data file '%1' for writing.").arg(target));
		}
	}

	// a condition of the same name comes from an earlier conversion of this interface: it is
	// replaced, so that every name stays unique and the CCD files written just now are the ones
	// read; one the user changed since is replaced only when the user agrees, else it is kept
	const KORVINA::Project & project = KorProjectHandler::instance()->project();
	QStringList changed;
	for (const KORVINA::ClimateCond & cc : ccs) {
		const int index = indexOfName(project.m_conditions.m_climateConditions, cc.m_name);
		if (index < 0)
			continue;
		if (xmlText(project.m_conditions.m_climateConditions[static_cast<unsigned int>(index)]) != xmlText(cc))
			changed << QString::fromStdString(cc.m_name);
		// the file the condition reads that differs from the one generated now (edited, or of
		// other weather data) is not replaced without asking either
		else if (generatedFiles.count(cc.m_name) != 0) {
			const GeneratedFile & file = generatedFiles[cc.m_name];
			const QString existing = climateDir + "/" + QString::fromStdString(file.m_target);
			if (QFileInfo::exists(existing)
				&& fileBytes(existing) != fileBytes(generated->filePath(QString::fromStdString(file.m_generated))))
			{
				changed << QString::fromStdString(cc.m_name);
			}
		}
	}
	for (const KORVINA::BoundaryCond & bc : bcs) {
		const int index = indexOfName(project.m_conditions.m_boundaryConditions, bc.m_name);
		if (index >= 0 && xmlText(project.m_conditions.m_boundaryConditions[static_cast<unsigned int>(index)]) != xmlText(bc))
			changed << QString::fromStdString(bc.m_name);
	}
	m_keptConditions.clear();
	if (!changed.isEmpty()) {
		const QMessageBox::StandardButton answer = Panelo::Dialogs::questionWithButtons(m_parent, title(),
			tr("The project holds conditions of an earlier conversion that differ from the ones generated now:\n%1\n\n"
			   "Replace them with the generated ones? No keeps them as they are.").arg(changed.join("\n")),
			QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
		if (answer == QMessageBox::Cancel)
			return false;
		if (answer != QMessageBox::Yes)
			m_keptConditions = changed;
	}
	// only now the files of the conditions that are replaced or added go to their place; a kept
	// condition keeps reading its file as it was. A replaced file's bytes go with the undo step.
	std::vector<KorUndoReplaceClimateFiles::File> replaced;
	for (const KORVINA::ClimateCond & cc : ccs) {
		const auto file = generatedFiles.find(cc.m_name);
		if (file == generatedFiles.end() || m_keptConditions.contains(QString::fromStdString(cc.m_name)))
			continue;
		const QString from = generated->filePath(QString::fromStdString(file->second.m_generated));
		const QString to = climateDir + "/" + QString::fromStdString(file->second.m_target);
		KorUndoReplaceClimateFiles::File record;
		if (QFileInfo::exists(to)) {
			record.m_old = fileBytes(to);
			record.m_new = fileBytes(from);
			if (record.m_old != record.m_new)
				record.m_path = to;
		}
		std::error_code ec;
		std::filesystem::rename(std::filesystem::path(from.toStdString()), std::filesystem::path(to.toStdString()), ec);
		if (ec)
			return fail(tr("Cannot write climate data file '%1' (maybe missing permissions?).").arg(to));
		if (!record.m_path.isEmpty())
			replaced.push_back(record);
	}
	// before the conditions: undone after them, it brings back the files they read
	if (!replaced.empty() && KorAppInterface::instance() != nullptr)
		KorAppInterface::instance()->addUndoCommand(new KorUndoReplaceClimateFiles(
			tr("Replaced climate data files of interface '%1'").arg(QString::fromStdString(source.m_name)), replaced));
	for (const KORVINA::ClimateCond & cc : ccs) {
		if (m_keptConditions.contains(QString::fromStdString(cc.m_name)))
			continue;
		const int index = indexOfName(project.m_conditions.m_climateConditions, cc.m_name);
		if (index >= 0)
			KorUndoModifyClimateCond::createUndoAction(static_cast<unsigned int>(index), cc);
		else
			KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created climate condition '%1'")
				.arg(QString::fromStdString(cc.m_name)), cc));
	}
	for (const KORVINA::BoundaryCond & bc : bcs) {
		if (m_keptConditions.contains(QString::fromStdString(bc.m_name)))
			continue;
		const int index = indexOfName(project.m_conditions.m_boundaryConditions, bc.m_name);
		if (index >= 0)
			KorUndoModifyBoundaryCond::createUndoAction(static_cast<unsigned int>(index), bc);
		else
			KorUndoCommandBase::push(new KorUndoAddListItem(tr("Created boundary condition '%1'")
				.arg(QString::fromStdString(bc.m_name)), bc));
	}
	return true;
}
