#include "KorInterfaceDetailedConversion.h"

#include <cerrno>
#include <cstring>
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

} // namespace


void KorInterfaceDetailedConversion::chooseTargetNames(const KORVINA::Project & project, const QString & projectFile,
	const QString & climateDir, std::vector<KORVINA::ClimateCond> & ccs, std::map<std::string, GeneratedFile> & files,
	const QStringList & alsoTaken)
{
	// read now, after the question: a project saved in the meantime counts too
	const QStringList allProjects = KorFreeFileName::projectFileTexts(QFileInfo(projectFile).absolutePath());
	QStringList readByAny;
	for (const KORVINA::ClimateCond & cc : project.m_conditions.m_climateConditions)
		readByAny << fileRead(cc).toLower();
	const QString canonicalClimateDir = KorFreeFileName::canonicalPath(climateDir);
	QStringList chosen;
	for (const QString & name : alsoTaken)
		chosen << name.toLower();
	for (KORVINA::ClimateCond & cc : ccs) {
		const auto file = files.find(cc.m_name);
		if (file == files.end() || !file->second.m_target.empty() || file->second.m_reused)
			continue;
		const QString generatedName = QString::fromStdString(file->second.m_generated);
		const QFileInfo info(generatedName);
		const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
		const QString target = KorFreeFileName::freeName(climateDir, "climate", allProjects, generatedName,
			[&](int n) { return info.completeBaseName() + "_" + QString::number(n) + suffix; },
			[&](const QString & name) {
				return chosen.contains(name.toLower()) || readByAny.contains((canonicalClimateDir + "/" + name).toLower());
			});
		chosen << target.toLower();
		file->second.m_target = target.toStdString();
		cc.m_filename = ZEK::Path("${Project Directory}/climate/" + file->second.m_target);
	}
}


QString KorInterfaceDetailedConversion::generatedClimateFileClash(const KORVINA::Project & project,
	const KORVINA::Interface & iface, int index)
{
	std::vector<KORVINA::Interface> interfaces = project.m_conditions.m_interfaces;
	KORVINA::Interface edited(iface);
	if (index >= 0 && static_cast<std::size_t>(index) < interfaces.size())
		interfaces[static_cast<std::size_t>(index)] = edited;
	else
		interfaces.push_back(edited);
	// the files follow the models as they are set up now, also of an interface just edited
	for (KORVINA::Interface & i : interfaces) {
		try {
			i.setInterfaceModel();
		}
		catch (ZEK::Exception &) {
			// a model that cannot be set up generates nothing
		}
	}
	return QString::fromStdString(KORVINA::ClimateModelDataBase::generatedClimateFileClash(interfaces));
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
			return fail(tr("Cannot create directory '%1' for CCD climate data: %2.").arg(directory)
				.arg(QString::fromStdString(ec ? ec.message() : std::make_error_code(std::errc::not_a_directory).message())));

		Panelo::Dialogs::information(m_parent, title(),
			tr("Climate data files for indoor temperature and relative humidity will be created in directory '%1'").arg(directory));

		if (!climateModel->hasConditions(ccs, true))
			return fail(tr("Cannot create necessary climate data!"));
		// the files are written into a folder of their own first: those of an earlier conversion
		// stay as they are until the user decided which conditions are replaced (same file
		// system, so that they can be moved in)
		generated.reset(new QTemporaryDir(directory + "/.conversion-XXXXXX"));
		if (!generated->isValid())
			return fail(tr("Cannot create directory '%1' for CCD climate data: %2.").arg(directory)
				.arg(generated->errorString()));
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
				generatedFiles[cc.m_name] = GeneratedFile{ file.substr(prefix.size()), std::string(), false };
		}
		climateDir = QDir::cleanPath(directory);
	}

	// a condition of the same name comes from an earlier conversion of this interface: it is
	// replaced, so that every name stays unique and the CCD files written just now are the ones
	// read; one the user changed since is replaced only when the user agrees, else it is kept.
	// A file there is never replaced: a project anywhere (also above or beside this folder) may
	// read it. The condition that reads a file of exactly the generated bytes reads it on; every
	// other generated file gets a name of its own.
	const KORVINA::Project & project = KorProjectHandler::instance()->project();
	for (KORVINA::ClimateCond & cc : ccs) {
		const auto file = generatedFiles.find(cc.m_name);
		const int index = indexOfName(project.m_conditions.m_climateConditions, cc.m_name);
		if (file == generatedFiles.end() || index < 0)
			continue;
		const KORVINA::ClimateCond & existing = project.m_conditions.m_climateConditions[static_cast<unsigned int>(index)];
		const QString own = fileRead(existing);
		QByteArray ownBytes, newBytes;
		if (!own.isEmpty() && KorFreeFileName::readRegularFile(own, ownBytes)
			&& KorFreeFileName::readRegularFile(generated->filePath(QString::fromStdString(file->second.m_generated)), newBytes)
			&& ownBytes == newBytes)
		{
			file->second.m_reused = true;
			cc.m_filename = existing.m_filename;
		}
	}
	QStringList changed;
	for (const KORVINA::ClimateCond & cc : ccs) {
		const int index = indexOfName(project.m_conditions.m_climateConditions, cc.m_name);
		if (index < 0)
			continue;
		const KORVINA::ClimateCond & existing = project.m_conditions.m_climateConditions[static_cast<unsigned int>(index)];
		const auto file = generatedFiles.find(cc.m_name);
		// the file is compared by its bytes, the rest of the condition as the project file holds it
		KORVINA::ClimateCond before = existing;
		KORVINA::ClimateCond after = cc;
		if (file != generatedFiles.end()) {
			before.m_filename = ZEK::Path();
			after.m_filename = ZEK::Path();
		}
		if (xmlText(before) != xmlText(after))
			changed << QString::fromStdString(cc.m_name);
		// the file the condition reads that differs from the one generated now (edited, or of
		// other weather data) is not given up without asking either
		else if (file != generatedFiles.end() && !file->second.m_reused) {
			const QString own = fileRead(existing);
			if (!own.isEmpty() && (QFileInfo::exists(own) || QFileInfo(own).isSymLink()))
				changed << QString::fromStdString(cc.m_name);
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
	// only now the files of the conditions that are replaced or added go to their place, under
	// names chosen now (a project saved or a file written while the question was open counts);
	// a kept condition keeps reading its file as it was
	for (const QString & kept : m_keptConditions)
		generatedFiles.erase(kept.toStdString());
	if (!generatedFiles.empty())
		chooseTargetNames(project, KorProjectHandler::instance()->projectFile(), climateDir, ccs, generatedFiles);
	QStringList moved;
	const auto removeMoved = [&]() {
		for (const QString & name : moved)
			QFile::remove(climateDir + "/" + name);
	};
	for (KORVINA::ClimateCond & cc : ccs) {
		const auto file = generatedFiles.find(cc.m_name);
		if (file == generatedFiles.end() || file->second.m_reused)
			continue;
		const QString from = generated->filePath(QString::fromStdString(file->second.m_generated));
		for (int attempt = 0;; ++attempt) {
			const QString to = climateDir + "/" + QString::fromStdString(file->second.m_target);
			bool taken = false;
			if (KorFreeFileName::moveWithoutReplacing(from, to, &taken))
				break;
			const int error = errno;
			if (!taken || attempt >= 100) {
				removeMoved();
				return fail(tr("Cannot write climate data file '%1': %2.").arg(to)
					.arg(QString::fromLocal8Bit(std::strerror(error))));
			}
			// somebody wrote a file of that name just now: the next free one
			std::vector<KORVINA::ClimateCond> one = { cc };
			std::map<std::string, GeneratedFile> oneFile = { { cc.m_name, GeneratedFile{ file->second.m_generated, std::string(), false } } };
			chooseTargetNames(project, KorProjectHandler::instance()->projectFile(), climateDir, one, oneFile, moved);
			file->second.m_target = oneFile.begin()->second.m_target;
			cc.m_filename = one.front().m_filename;
		}
		moved << QString::fromStdString(file->second.m_target);
	}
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
