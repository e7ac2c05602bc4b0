/*
 * Lists the climate files of the built-in and the user database in a tree and reports the chosen
 * one through climateSelected. updateClimateList reads the files from disk into m_climateList, and
 * updateTreeView builds the items from that list, so the list has to be refreshed first. Filters
 * and start level affect the tree alone. An item carries the absolute file path, by which the full
 * record is found again in the list. Selections made by code are silent; those made by the user
 * emit the signal.
 */
#include "KorClimateTreeSelector.h"
#include "ui_KorClimateTreeSelector.h"

#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

#include <Panelo/Dialogs.h>
#include <WTXGUI/KorUserClimateManager.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include "KorAddUserClimateDialog.h"
#include "KorInterfaceItemDelegate.h"
#include "KorSettings.h"

namespace {

/*! Item data of column 0. */
const int ROLE_FILE_PATH = Qt::UserRole;
const int ROLE_USER_DATABASE = Qt::UserRole + 1;
// True for files and false for directories. Code that handles a selection or a search result tests
// it before it uses the file path, which directory items lack.
const int ROLE_CLIMATE_ITEM = Qt::UserRole + 2;

/*! The directory names of a path, empty parts dropped. */
QStringList pathParts(const QString & absolutePath) {
	// Dropping empty parts keeps doubled or trailing separators from shifting the positions:
	// "/data//db/" gives "data", "db".
	return QDir::toNativeSeparators(absolutePath).split(QDir::separator(), Qt::SkipEmptyParts);
}

/*! The bar that shows which climate quantities a file holds: one coloured slot per quantity
	group (temperature, humidity, solar, long-wave, driving rain). */
QPixmap availabilityBar(const KorClimateFileInfo & climate) {
	const int SLOT_WIDTH = 6;
	QPixmap pixmap(6*SLOT_WIDTH, QFontMetrics(QFont()).height() - 2);
	// A font height of 2 or less leaves a pixmap without area, which cannot be painted on. The
	// caller then shows a warning icon.
	if (pixmap.isNull())
		return pixmap;
	pixmap.fill(Qt::white);
	// The humidity slot also requires temperature, so it is not filled on its own. The order has
	// to match the colours below.
	const bool filled[5] = {
		climate.hasTemperature(),
		climate.hasTemperature() && climate.hasRelativeHumidity(),
		climate.hasShortWaveRadiation(),
		climate.hasLongWaveRadiation(),
		climate.hasDrivingRainData()
	};
	const char * const colors[5] = { "#e00000", "#5e8deb", "#ffee00", "#8c0098", "#3bd700" };
	QPainter painter(&pixmap);
	painter.setPen(Qt::NoPen);
	for (int i = 0; i < 5; ++i) {
		if (filled[i])
			painter.fillRect(QRect(i*SLOT_WIDTH, 0, SLOT_WIDTH, pixmap.height()), QColor(colors[i]));
	}
	return pixmap;
}

/*! Gives the button an icon of the style when its own icon cannot be loaded, so that it does
	not show up blank. */
void keepIconVisible(QToolButton * button, QStyle::StandardPixmap fallback) {
	if (button->icon().pixmap(16, 16).isNull())
		button->setIcon(button->style()->standardIcon(fallback));
}

/*! A category item: not selectable. */
QTreeWidgetItem * newCategoryItem(const QString & name) {
	QTreeWidgetItem * item = new QTreeWidgetItem(QStringList() << name);
	// Setting this flag alone takes away the default selectable flag, while the item can still be
	// opened and closed.
	item->setFlags(Qt::ItemIsEnabled);
	item->setData(0, ROLE_CLIMATE_ITEM, false);
	return item;
}

/*! The item of a climate file. */
QTreeWidgetItem * newClimateItem(const KorClimateFileInfo & climate) {
	// The file name goes to column 1 and column 0 stays without text, whereas directories use
	// column 0. The search by name and the matching of directories depend on this split.
	QTreeWidgetItem * item = new QTreeWidgetItem(QStringList() << QString() << climate.m_displayName);
	const bool userDb = (climate.m_dbType == KorClimateFileInfo::DT_User);
	item->setData(0, ROLE_FILE_PATH, climate.m_fileInfo.absoluteFilePath());
	item->setData(0, ROLE_USER_DATABASE, userDb);
	item->setData(0, ROLE_CLIMATE_ITEM, true);
	const QPixmap bar = availabilityBar(climate);
	if (bar.isNull()) {
		QIcon warning(":/gfx/symbols/warning_24x24/Warning_on_red_24x24.png");
		if (warning.pixmap(16, 16).isNull())
			warning = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
		item->setData(0, Qt::DecorationRole, warning);
	}
	else
		item->setData(0, Qt::DecorationRole, bar);
	item->setFlags(item->flags() | Qt::ItemIsEnabled);
	item->setForeground(1, QBrush(userDb ? Qt::blue : Qt::black));
	return item;
}

} // namespace


KorClimateTreeSelector::KorClimateTreeSelector(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorClimateTreeSelector)
{
	// Makes the type known to Qt at run time, which is needed when the signal's argument has to
	// travel through a queued connection.
	qRegisterMetaType<KorClimateFileInfo>();
	m_ui->setupUi(this);
	keepIconVisible(m_ui->toolButtonExpandAll, QStyle::SP_ArrowDown);
	keepIconVisible(m_ui->toolButtonCollapsAll, QStyle::SP_ArrowUp);
	m_ui->treeWidget->setItemDelegateForColumn(0, new KorInterfaceItemDelegate(this));
	// Lets the view measure one row for all, which holds as long as the items share the same
	// height.
	m_ui->treeWidget->setUniformRowHeights(true);
	m_labelUnreadable = new QLabel(this);
	m_labelUnreadable->setObjectName("labelUnreadableFiles");
	m_labelUnreadable->setWordWrap(true);
	m_labelUnreadable->setVisible(false);
	m_ui->gridLayout->addWidget(m_labelUnreadable, 2, 0, 1, 9);
	connect(m_ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, &KorClimateTreeSelector::onClimateSelectionChanged);
	// setupUi has already connected on_spinBox_valueChanged by its name, so an unblocked change
	// would build the tree before the list is read.
	m_ui->spinBox->blockSignals(true);
	m_ui->spinBox->setValue(1);
	m_ui->spinBox->blockSignals(false);
	updateClimateList();
	updateTreeView();
	// clicked fires on user action and not on setChecked, so code that sets a box has to refresh
	// the tree itself.
	connect(m_ui->checkBoxShortwaveRadiation, &QCheckBox::clicked, this, &KorClimateTreeSelector::updateTreeView);
	connect(m_ui->checkBoxLongwaveRadiation, &QCheckBox::clicked, this, &KorClimateTreeSelector::updateTreeView);
	connect(m_ui->checkBoxRain, &QCheckBox::clicked, this, &KorClimateTreeSelector::updateTreeView);
}


KorClimateTreeSelector::~KorClimateTreeSelector() {
	// The form object is no QObject and has no parent to delete it; the widgets it points to
	// belong to this widget.
	delete m_ui;
}


// Reads both databases anew. The tree is left as it is, so each caller follows with
// updateTreeView.
void KorClimateTreeSelector::updateClimateList() {
	m_climateList.clear();
	m_unreadableFiles.clear();
	const KorSettings * settings = KorSettings::instance();
	if (settings != nullptr) {
		readDatabase(settings->directory(KorSettings::ClimateDatabase), KorClimateFileInfo::DT_BuiltIn);
		readDatabase(settings->directory(KorSettings::UserClimateDatabase), KorClimateFileInfo::DT_User);
	}
	showUnreadableFiles();

	// files directly in a database directory are top-level items at any start level
	int depth = 1;
	// The deepest directory nesting limits the start level: a file below Europe/Germany gives 2.
	// The minimum of 1 also holds for an empty list.
	for (const KorClimateFileInfo & climate : m_climateList)
		depth = std::max(depth, static_cast<int>(climate.m_categories.size()));
	if (m_ui->spinBox->maximum() != depth) {
		// Lowering the maximum can change the value and would trigger a rebuild of the tree, which
		// the caller does anyway.
		m_ui->spinBox->blockSignals(true);
		m_ui->spinBox->setMaximum(depth);
		m_ui->spinBox->blockSignals(false);
	}
}


// Appends the readable files of one database to m_climateList. A file that fails is recorded with
// its reason and skipped, so it does not stop the rest; a missing directory is passed over without
// a message.
void KorClimateTreeSelector::readDatabase(const QString & directory, int dbType) {
	const char * const FUNC_ID = "[KorClimateTreeSelector::updateClimateList]";
	if (directory.isEmpty() || !QDir(directory).exists())
		return;
	QStringList files;
	KorSettings::collectFiles(directory, files, QStringList() << "c6b");
	const QStringList dbParts = pathParts(QDir(directory).absolutePath());
	for (const QString & file : files) {
		const QFileInfo fileInfo(file);
		KorClimateFileInfo climate;
		climate.m_displayName = fileInfo.baseName();
		climate.m_fileName = fileInfo.fileName();
		climate.m_dbType = dbType;
		try {
			// A complete read is needed because the availability flags come from the data. The
			// last argument keeps the display name set above.
			climate.readInfo(fileInfo, true, false);
		}
		catch (ZEK::Exception & ex) {
			const std::string path = fileInfo.absoluteFilePath().toStdString();
			// For a built-in file the whole message stack goes to the log; for a user file the
			// exception's text is put into a single warning.
			if (dbType == KorClimateFileInfo::DT_BuiltIn) {
				ex.writeMessageStack();
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Error in climate data set '%1'.\n").arg(path),
					ZEK::MessageType::Warning, FUNC_ID, -1);
			}
			else {
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Error in climate data set '%1'.\n%2")
					.arg(path).arg(std::string(ex.what())), ZEK::MessageType::Warning, FUNC_ID, -1);
			}
			// the list names it too: a file left out without a word looks like a file never there;
			// the reader's own reason is the first message of the stack
			const std::string reason = ex.messageStack().empty() ? std::string(ex.what())
																 : ex.messageStack().front().m_message;
			m_unreadableFiles.append(qMakePair(fileInfo.absoluteFilePath(), QString::fromStdString(reason)));
			continue;
		}
		// the categories are the directories between the database directory and the file
		const QStringList fileParts = pathParts(fileInfo.absolutePath());
		// Comparing part by part keeps /data/db2 from passing as a subdirectory of /data/db. With
		// the database /data/db, a file in /data/db/Europe/Germany gets the categories Europe,
		// Germany; one directly in /data/db gets none.
		if (fileParts.size() < dbParts.size())
			continue;
		bool inside = true;
		for (int i = 0; i < dbParts.size() && inside; ++i)
			inside = (fileParts[i] == dbParts[i]);
		if (!inside)
			continue;
		climate.m_categories = fileParts.mid(dbParts.size());
		m_climateList.push_back(climate);
	}
}


void KorClimateTreeSelector::showUnreadableFiles() {
	if (m_unreadableFiles.isEmpty()) {
		m_labelUnreadable->clear();
		m_labelUnreadable->setToolTip(QString());
		m_labelUnreadable->setVisible(false);
		return;
	}
	// the line names the first few files, the tip every file with its path and the reason
	const int SHOWN = 3;
	QStringList names;
	QStringList tip;
	for (int i = 0; i < m_unreadableFiles.size(); ++i) {
		if (i < SHOWN)
			names << QFileInfo(m_unreadableFiles[i].first).fileName();
		// The tool tip is rich text, so path and reason are escaped; the label is set to plain
		// text and needs no escaping.
		tip << m_unreadableFiles[i].first.toHtmlEscaped() + ": " + m_unreadableFiles[i].second.toHtmlEscaped();
	}
	QString list = names.join(", ");
	// With 5 unreadable files the line shows three names followed by "and 2 more".
	if (m_unreadableFiles.size() > SHOWN)
		list = tr("%1 and %n more", nullptr, m_unreadableFiles.size() - SHOWN).arg(list);
	m_labelUnreadable->setTextFormat(Qt::PlainText);
	m_labelUnreadable->setText(tr("Not listed, could not be read: %1").arg(list));
	m_labelUnreadable->setToolTip("<p>" + tip.join("<br>") + "</p>");
	m_labelUnreadable->setVisible(true);
}


void KorClimateTreeSelector::update() {
	updateClimateList();
	updateTreeView();
}


// Rebuilds all items from m_climateList, leaving out files that fail a checked filter or no longer
// exist on disk, and then restores the selection.
void KorClimateTreeSelector::updateTreeView() {
	// Items are deleted by clear(), so the path is kept as text and the item is looked up again
	// afterwards.
	QString selectedPath;
	const QList<QTreeWidgetItem *> selected = m_ui->treeWidget->selectedItems();
	if (!selected.isEmpty() && selected.first()->data(0, ROLE_CLIMATE_ITEM).toBool())
		selectedPath = selected.first()->data(0, ROLE_FILE_PATH).toString();
	m_ui->treeWidget->clear();
	const int startLevel = m_ui->spinBox->value();

	for (const KorClimateFileInfo & climate : m_climateList) {
		if (m_ui->checkBoxShortwaveRadiation->isChecked() && !climate.hasShortWaveRadiation())
			continue;
		if (m_ui->checkBoxLongwaveRadiation->isChecked() && !climate.hasLongWaveRadiation())
			continue;
		if (m_ui->checkBoxRain->isChecked() && !climate.hasDrivingRainData())
			continue;
		if (!QFileInfo(climate.m_fileInfo.absoluteFilePath()).isFile())
			continue;

		const QStringList & categories = climate.m_categories;
		QTreeWidgetItem * parent = nullptr;
		// Walks down the directories and creates those not yet there. Start level 1 uses all of
		// them; level 2 turns Europe/Germany into Germany at the top. If the level skips every
		// directory, parent stays null and the file becomes a top-level item.
		for (int k = std::max(startLevel - 1, 0); k < categories.size(); ++k) {
			QTreeWidgetItem * found = nullptr;
			const int count = parent == nullptr ? m_ui->treeWidget->topLevelItemCount() : parent->childCount();
			for (int i = 0; i < count && found == nullptr; ++i) {
				QTreeWidgetItem * candidate = parent == nullptr ? m_ui->treeWidget->topLevelItem(i) : parent->child(i);
				// Files are siblings of directories, so the kind is tested as well as the name.
				if (!candidate->data(0, ROLE_CLIMATE_ITEM).toBool() && candidate->text(0) == categories[k])
					found = candidate;
			}
			if (found == nullptr) {
				found = newCategoryItem(categories[k]);
				if (parent == nullptr)
					m_ui->treeWidget->addTopLevelItem(found);
				else
					parent->addChild(found);
			}
			parent = found;
		}
		QTreeWidgetItem * item = newClimateItem(climate);
		if (parent == nullptr)
			m_ui->treeWidget->addTopLevelItem(item);
		else
			parent->addChild(item);
	}
	// Expanding comes first because the column width is measured from rows that are open.
	m_ui->treeWidget->expandAll();
	m_ui->treeWidget->resizeColumnToContents(0);

	if (!selectedPath.isEmpty()) {
		// Selecting again is silent, so listeners hear nothing while their file is still shown. If
		// it was filtered out or is gone, an empty record tells them that the selection is lost.
		selectClimateFile(selectedPath);
		if (m_ui->treeWidget->selectedItems().isEmpty())
			emit climateSelected(KorClimateFileInfo());
	}
}


// Works on the displayed items, so a file hidden by a filter is not found. When several files
// share the name, the first in the tree is taken; if nothing matches, the selection stays as it
// was.
bool KorClimateTreeSelector::selectClimateByName(const QString & name) {
	const QList<QTreeWidgetItem *> items = climateItemsNamed(name);
	if (items.isEmpty())
		return false;
	const QList<QTreeWidgetItem *> selected = m_ui->treeWidget->selectedItems();
	if (!selected.isEmpty() && selected.first() == items.first())
		return true;
	// Blocks the signals of this selector, not those of the tree: onClimateSelectionChanged still
	// runs, but its climateSelected reaches nobody.
	blockSignals(true);
	m_ui->treeWidget->clearSelection();
	blockSignals(false);
	selectItem(items.first());
	return true;
}


bool KorClimateTreeSelector::selectClimateFile(const QString & absoluteFilePath) {
	// Relies on readDatabase using baseName() as display name. Files of equal name in different
	// directories are then told apart by the full path, which must match the stored text exactly.
	const QList<QTreeWidgetItem *> items = climateItemsNamed(QFileInfo(absoluteFilePath).baseName());
	if (items.isEmpty())
		return false;
	blockSignals(true);
	m_ui->treeWidget->clearSelection();
	blockSignals(false);
	for (QTreeWidgetItem * item : items) {
		if (item->data(0, ROLE_FILE_PATH).toString() == absoluteFilePath) {
			selectItem(item);
			return true;
		}
	}
	// The selection was cleared before the paths were compared, so nothing is selected when this
	// point is reached.
	return false;
}


KorClimateFileInfo KorClimateTreeSelector::selectedClimate() const {
	const QList<QTreeWidgetItem *> selected = m_ui->treeWidget->selectedItems();
	// A default record with an empty file path stands for "nothing selected".
	if (selected.isEmpty() || !selected.first()->data(0, ROLE_CLIMATE_ITEM).toBool())
		return KorClimateFileInfo();
	const KorClimateFileInfo * climate = climateByPath(selected.first()->data(0, ROLE_FILE_PATH).toString());
	return climate != nullptr ? *climate : KorClimateFileInfo();
}


void KorClimateTreeSelector::setUserClimateManagerButtonVisible(bool visible) {
	m_ui->toolButtonUserClimateManager->setVisible(visible);
}


void KorClimateTreeSelector::onClimateSelectionChanged() {
	const QList<QTreeWidgetItem *> selected = m_ui->treeWidget->selectedItems();
	// Clearing the selection is not reported, which keeps the rebuild of the tree from sending
	// signals.
	if (selected.isEmpty() || !selected.first()->data(0, ROLE_CLIMATE_ITEM).toBool())
		return;
	const KorClimateFileInfo * climate = climateByPath(selected.first()->data(0, ROLE_FILE_PATH).toString());
	emit climateSelected(climate != nullptr ? *climate : KorClimateFileInfo());
}


void KorClimateTreeSelector::on_spinBox_valueChanged(int /*value*/) {
	updateTreeView();
}


void KorClimateTreeSelector::on_toolButtonExpandAll_clicked() {
	m_ui->treeWidget->expandAll();
}


void KorClimateTreeSelector::on_toolButtonCollapsAll_clicked() {
	m_ui->treeWidget->collapseAll();
}


void KorClimateTreeSelector::on_toolButtonAddClimateFile_clicked() {
	KorAddUserClimateDialog dialog(this);
	// A new file may have been added on disk, so the databases are read again and not just the
	// tree rebuilt.
	if (Panelo::Dialogs::exec(dialog) == QDialog::Accepted) {
		updateClimateList();
		updateTreeView();
	}
}


void KorClimateTreeSelector::on_toolButtonUserClimateManager_clicked() {
	KorUserClimateManager dialog(nullptr);
	Panelo::Dialogs::exec(dialog);
}


// The pointer leads into m_climateList and is valid until updateClimateList clears it; callers
// copy the record or pass it on at once.
const KorClimateFileInfo * KorClimateTreeSelector::climateByPath(const QString & absoluteFilePath) const {
	for (const KorClimateFileInfo & climate : m_climateList)
		if (climate.m_fileInfo.absoluteFilePath() == absoluteFilePath)
			return &climate;
	return nullptr;
}


QList<QTreeWidgetItem *> KorClimateTreeSelector::climateItemsNamed(const QString & name) const {
	QList<QTreeWidgetItem *> items;
	// Column 1 is searched through all levels for the exact, case-sensitive text. Directories have
	// no text there and could match an empty name, so they are filtered out below.
	for (QTreeWidgetItem * item : m_ui->treeWidget->findItems(name,
		 Qt::MatchFixedString | Qt::MatchCaseSensitive | Qt::MatchRecursive, 1))
	{
		if (item->data(0, ROLE_CLIMATE_ITEM).toBool())
			items << item;
	}
	return items;
}


// Adds to the current selection without notifying listeners; both callers clear the old selection
// beforehand.
void KorClimateTreeSelector::selectItem(QTreeWidgetItem * item) {
	blockSignals(true);
	m_ui->treeWidget->scrollToItem(item);
	item->setSelected(true);
	blockSignals(false);
}
