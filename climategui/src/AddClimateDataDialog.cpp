/*
 * Builds the dialog that adds climate stations to the user database, either from the remote
 * catalogue (tab 0) or from a file (tab 1). The Add button serves both tabs: a file is written at
 * once, while a remote station goes through a network request and is written when its reply
 * arrives. Both paths check the names first, refuse to replace an existing file and emit
 * addStation() with a record that describes the written copy. Requests under way are kept in a map
 * from reply to station, so a reply does not depend on the current selection.
 */
#include "WTXGUI/AddClimateDataDialog.h"

#include <sstream>

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <Panelo/Dialogs.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include "WTXGUI/AddClimateFileWidget.h"
#include "WTXGUI/ClimateItemDelegate.h"
#include "WTXGUI/ClimateTreeModelRemote.h"
#include "WTXGUI/RemoteClimateAccess.h"

namespace WTXGUI {

// The delegate gets no parent here and is deleted by the destructor; the request object and the
// remote model belong to the dialog.
AddClimateDataDialog::AddClimateDataDialog(ClimateGuiSettings settings, QWidget * parent) :
	QDialog(parent),
	m_delegate(new ClimateItemDelegate(settings)),
	m_settings(settings),
	m_access(new RemoteClimateAccess(this))
{
	setObjectName("WTXGUI__AddClimateDataDialog");
	resize(831, 544);
	setWindowTitle(tr("Add climate data"));
	QGridLayout * grid = new QGridLayout(this);
	grid->setObjectName("gridLayout_2");

	m_ui.tabWidget = new QTabWidget(this);
	m_ui.tabWidget->setObjectName("tabWidget");
	QWidget * tabRemote = new QWidget;
	tabRemote->setObjectName("tabRemote");
	QGridLayout * remoteLayout = new QGridLayout(tabRemote);
	remoteLayout->setObjectName("gridLayout");
	m_ui.treeViewRemote = new QTreeView(tabRemote);
	m_ui.treeViewRemote->setObjectName("treeViewRemote");
	m_ui.treeViewRemote->setEditTriggers(QAbstractItemView::NoEditTriggers);
	m_ui.treeViewRemote->setDropIndicatorShown(false);
	m_ui.treeViewRemote->setRootIsDecorated(true);
	m_ui.treeViewRemote->setAllColumnsShowFocus(true);
	m_ui.treeViewRemote->header()->setVisible(false);
	m_ui.treeViewRemote->header()->setMinimumSectionSize(40);
	remoteLayout->addWidget(m_ui.treeViewRemote, 0, 0);
	QWidget * tabFile = new QWidget;
	tabFile->setObjectName("tabFile");
	QGridLayout * fileLayout = new QGridLayout(tabFile);
	fileLayout->setObjectName("gridLayout_3");
	m_ui.widgetAddFromFile = new AddClimateFileWidget(tabFile);
	m_ui.widgetAddFromFile->setObjectName("widgetAddFromFile");
	fileLayout->addWidget(m_ui.widgetAddFromFile, 0, 0);
	m_ui.tabWidget->addTab(tabRemote, tr("Remote"));
	m_ui.tabWidget->addTab(tabFile, tr("File"));
	grid->addWidget(m_ui.tabWidget, 0, 0, 1, 2);

	m_ui.groupBoxData = new QGroupBox(tr("Data"), this);
	m_ui.groupBoxData->setObjectName("groupBoxData");
	m_ui.groupBoxData->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
	m_ui.groupBoxData->setMinimumSize(200, 0);
	QVBoxLayout * data = new QVBoxLayout(m_ui.groupBoxData);
	data->setObjectName("verticalLayout");
	QLabel * l1 = new QLabel(tr("Annual mean temperature"), m_ui.groupBoxData);
	l1->setObjectName("label");
	data->addWidget(l1);
	m_ui.labelMeanTemperature = new QLabel(m_ui.groupBoxData);
	m_ui.labelMeanTemperature->setObjectName("labelMeanTemperature");
	data->addWidget(m_ui.labelMeanTemperature);
	QLabel * l2 = new QLabel(tr("Annual rain sum"), m_ui.groupBoxData);
	l2->setObjectName("label_2");
	data->addWidget(l2);
	m_ui.labelRainSum = new QLabel(m_ui.groupBoxData);
	m_ui.labelRainSum->setObjectName("labelRainSum");
	data->addWidget(m_ui.labelRainSum);
	data->addItem(new QSpacerItem(20, 316, QSizePolicy::Minimum, QSizePolicy::Expanding));
	grid->addWidget(m_ui.groupBoxData, 0, 2, 1, 2);

	QLabel * l3 = new QLabel(tr("Selected"), this);
	l3->setObjectName("label_3");
	grid->addWidget(l3, 1, 0);
	m_ui.lineEditSelectedFile = new QLineEdit(this);
	m_ui.lineEditSelectedFile->setObjectName("lineEditSelectedFile");
	m_ui.lineEditSelectedFile->setReadOnly(true);
	grid->addWidget(m_ui.lineEditSelectedFile, 1, 1);
	m_ui.pushButtonAdd = new QPushButton(tr("Add to local database"), this);
	m_ui.pushButtonAdd->setObjectName("pushButtonAdd");
	grid->addWidget(m_ui.pushButtonAdd, 1, 2);
	m_ui.pushButtonCancel = new QPushButton(tr("Cancel"), this);
	m_ui.pushButtonCancel->setObjectName("pushButtonCancel");
	grid->addWidget(m_ui.pushButtonCancel, 1, 3);
	connect(m_ui.pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

	m_ui.widgetAddFromFile->setSettings(m_settings);

	// The model must be set before the selection signal is connected below, because setModel()
	// gives the view a new selection model.
	m_remoteModel = new ClimateTreeModelRemote(m_settings, this);
	m_ui.treeViewRemote->setModel(m_remoteModel);
	m_ui.treeViewRemote->setItemDelegateForColumn(0, m_delegate);
	// The view may then take the height of one row for all rows, which keeps a large catalogue
	// fast but requires rows of equal height.
	m_ui.treeViewRemote->setUniformRowHeights(true);
	m_ui.treeViewRemote->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

	// The state of the File tab is set by hand: the slot for tab changes is connected only at the
	// end of the constructor, so setCurrentIndex() does not run it here.
	m_ui.pushButtonAdd->setEnabled(false);
	m_ui.tabWidget->setCurrentIndex(1);
	m_ui.groupBoxData->setVisible(false);

	connect(m_ui.treeViewRemote->selectionModel(), &QItemSelectionModel::selectionChanged,
		this, &AddClimateDataDialog::onSelectedRemote);
	connect(m_ui.widgetAddFromFile, &AddClimateFileWidget::fileSelected, this, &AddClimateDataDialog::onSelectedFile);
	// Connects on_tabWidget_currentChanged() and on_pushButtonAdd_clicked() by object name.
	// Renaming the objects "tabWidget" or "pushButtonAdd", or these slots, silently breaks the
	// connection.
	QMetaObject::connectSlotsByName(this);
}

AddClimateDataDialog::~AddClimateDataDialog() {
	// the views go before the model and the delegate
	delete m_ui.tabWidget;
	m_ui.tabWidget = nullptr;
	// A view does not take ownership of its delegate, so it has to be deleted here.
	delete m_delegate;
}

void AddClimateDataDialog::setCatalogue(const QString & catalogue, QWidget * progressParent) {
	m_remoteModel->setCatalogue(catalogue, progressParent);
}

// Disabling first moves to the File tab, so the change slot also hides the data box. Enabling does
// not switch back to the remote tab.
void AddClimateDataDialog::setRemoteTabEnabled(bool enabled) {
	if (!enabled)
		m_ui.tabWidget->setCurrentIndex(1);
	m_ui.tabWidget->setTabEnabled(0, enabled);
}

// The result may be null and callers must check it. It points to a record held outside the dialog,
// so code that outlives the current call needs a copy, as addFromRemote() makes.
const StationInformation * AddClimateDataDialog::selectedRemoteStation() const {
	const QModelIndexList sel = m_ui.treeViewRemote->selectionModel()->selectedIndexes();
	if (sel.isEmpty())
		return nullptr;
	return m_remoteModel->stationInformation(sel.front());
}

// Qt passes only the newly selected items, so an empty set means that the selection was cleared.
// The fields are reset first and filled again only for a station; stationSelected() is emitted in
// either case, with null when there is no station.
void AddClimateDataDialog::onSelectedRemote(const QItemSelection & selected, const QItemSelection &) {
	m_ui.lineEditSelectedFile->setText(tr("None"));
	m_ui.labelMeanTemperature->clear();
	m_ui.labelRainSum->clear();
	const StationInformation * s = nullptr;
	if (!selected.indexes().isEmpty())
		s = m_remoteModel->stationInformation(selected.indexes().front());
	if (s != nullptr) {
		// Two decimals, rounded: 9.347 is shown as "9.35 C".
		m_ui.labelMeanTemperature->setText(QString("%1 C").arg(s->m_averageTemperature, 0, 'f', 2));
		m_ui.labelRainSum->setText(QString("%1 L").arg(s->m_annualPrecipitation, 0, 'f', 2));
		m_ui.pushButtonAdd->setEnabled(true);
		m_ui.lineEditSelectedFile->setText(s->m_name);
	}
	else
		m_ui.pushButtonAdd->setEnabled(false);
	emit stationSelected(s);
}

void AddClimateDataDialog::onSelectedFile(QString file) {
	m_ui.pushButtonAdd->setEnabled(!file.isEmpty());
	m_ui.lineEditSelectedFile->setText(file.isEmpty() ? tr("None") : file);
}

// Each tab has its own condition for the Add button, so it is worked out anew on every change: a
// selected station for the remote tab, a valid target and usable data for the file tab.
void AddClimateDataDialog::on_tabWidget_currentChanged(int index) {
	if (index == 0) {
		m_ui.groupBoxData->setVisible(true);
		m_ui.pushButtonAdd->setEnabled(selectedRemoteStation() != nullptr);
		return;
	}
	m_ui.groupBoxData->setVisible(false);
	bool usable = false;
	// A ZEK::Exception from either query counts as not usable and does not leave the slot.
	try {
		usable = m_ui.widgetAddFromFile->targetPath().isValid() && m_ui.widgetAddFromFile->hasUsableData();
	}
	catch (const ZEK::Exception &) {
		usable = false;
	}
	m_ui.pushButtonAdd->setEnabled(usable);
}

void AddClimateDataDialog::on_pushButtonAdd_clicked() {
	if (m_ui.tabWidget->currentIndex() == 0)
		addFromRemote();
	else
		addFromFile();
}

// Only shows the message; the caller has to stop the import itself.
void AddClimateDataDialog::refuseName(const QString & text) {
	Panelo::Dialogs::critical(this, tr("Climate data import"),
		tr("Station name or location '%1' cannot be used as a directory or file name. Climate not added.").arg(text));
}

void AddClimateDataDialog::addFromFile() {
	// Checked before the target path, so that the user sees the offending text; an invalid target
	// ends the import without a message.
	const QString invalid = m_ui.widgetAddFromFile->invalidNameOrCategory();
	if (!invalid.isEmpty()) {
		refuseName(invalid);
		return;
	}
	const ZEK::Path target = m_ui.widgetAddFromFile->targetPath();
	if (!target.isValid())
		return;
	// an existing station is never overwritten
	if (QFileInfo::exists(QString::fromStdString(target.str()))) {
		Panelo::Dialogs::information(this, tr("Climate data import"), tr("Climate file already exists. Climate not added."));
		return;
	}
	try {
		StationInformation s = m_ui.widgetAddFromFile->stationInformation();
		// The directories are created first, and the write is tried only if that worked.
		// writeClimateData() returns false when the record has no usable data; writer errors
		// arrive as exceptions below.
		if (!QDir().mkpath(QString::fromStdString(target.parentPath().str())) || !s.writeClimateData(target)) {
			Panelo::Dialogs::critical(this, tr("Write error"), tr("Cannot write climate data to user database"));
			return;
		}
		// the new station is the written copy in the user database, not the chosen source file
		const QFileInfo written(QString::fromStdString(target.str()));
		s.m_fileInfo = written;
		s.m_filename = written.fileName();
		Panelo::Dialogs::information(this, tr("Write success"), tr("Climate data written to user database"));
		emit addStation(s);
	}
	catch (const ZEK::Exception & ex) {
		// the file and the system's reason
		Panelo::Dialogs::critical(this, tr("Write error"), tr("Cannot write climate data to user database: %1")
			.arg(QString::fromStdString(ex.what())));
	}
}

// Fills the categories (continent, country, province, city) and returns the path of the station
// file. An empty result means refused, and the user has already been told why, so callers just
// return.
QString AddClimateDataDialog::remoteTarget(const StationInformation & station, QStringList & categories) {
	categories.clear();
	categories << ClimateTreeModelRemote::continentName(station.m_continent) << station.m_country
			   << station.m_province << station.m_city;
	for (const QString & c : categories)
		if (!isPlainPathComponent(c)) {
			refuseName(c);
			return QString();
		}
	// isPlainPathComponent() accepts an empty text, which is fine for a category but would give a
	// file named just ".c6b", hence the separate test.
	if (station.m_name.isEmpty() || !isPlainPathComponent(station.m_name)) {
		refuseName(station.m_name);
		return QString();
	}
	// An empty directory name would make QDir use the current directory.
	if (m_settings.m_userClimateDatabaseDir.trimmed().isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Climate data import"), tr("No user climate database is set. Climate not added."));
		return QString();
	}
	// Empty categories add no level: "Europe", "Germany", "" and "Holzkirchen" with the station
	// name "Holzkirchen" give "Europe/Germany/Holzkirchen/Holzkirchen.c6b".
	QString rel;
	for (const QString & c : categories)
		if (!c.isEmpty())
			rel += c + "/";
	rel += station.m_name + ".c6b";
	if (!isInsideDirectory(rel, m_settings.m_userClimateDatabaseDir)) {
		refuseName(station.m_name);
		return QString();
	}
	return QDir::cleanPath(QDir(m_settings.m_userClimateDatabaseDir).absoluteFilePath(rel));
}

// Only starts the download; requestFinished() does the writing.
void AddClimateDataDialog::addFromRemote() {
	const StationInformation * s = selectedRemoteStation();
	if (s == nullptr)
		return;
	// the station's texts become directories and a file name: refuse them before anything happens
	QStringList categories;
	// Called just for its checks, so that no request is made for a station that could not be
	// stored. The path is worked out again when the reply arrives.
	if (remoteTarget(*s, categories).isEmpty())
		return;
	QString err;
	// Percent encoding also covers "/", so the file name stays a single path segment; a space
	// becomes "%20".
	QNetworkReply * reply = m_access->get(m_settings,
		"climate/" + QString::fromLatin1(QUrl::toPercentEncoding(s->m_filename)), err);
	// Without a base address the error text is empty and the click has no effect.
	if (reply == nullptr) {
		if (!err.isEmpty())
			Panelo::Dialogs::critical(this, tr("Remote access error"), err);
		return;
	}
	// Stores a copy, since the selection or the catalogue may change before the reply arrives.
	// With the reply as key, several requests can run at once.
	m_requests.insert(reply, *s);
	connect(reply, &QNetworkReply::finished, this, &AddClimateDataDialog::requestFinished);
	connect(reply, &QNetworkReply::errorOccurred, this, &AddClimateDataDialog::requestError);
}

void AddClimateDataDialog::requestFinished() {
	QNetworkReply * reply = qobject_cast<QNetworkReply *>(sender());
	if (reply == nullptr) {
		Panelo::Dialogs::critical(this, tr("Climate data import"), tr("No response from remote server. Cannot read climate data."));
		return;
	}
	// The caller of get() has to delete the reply. Deferred deletion is needed inside a slot the
	// reply itself has called, and it covers all returns below.
	reply->deleteLater();
	const auto it = m_requests.find(reply);
	if (it == m_requests.end())
		return;
	// Copied before erase(), which invalidates the iterator.
	const StationInformation station = it.value();
	m_requests.erase(it);
	// a failed request was reported by requestError already: nothing is written
	if (reply->error() != QNetworkReply::NoError)
		return;
	// Filled by remoteTarget() and handed on with the new station, so its categories match the
	// directories of the file.
	QStringList categories;
	const QString target = remoteTarget(station, categories);
	if (target.isEmpty())
		return;
	try {
		// Reads one byte more than allowed, so that an oversized body can be told from one of
		// exactly 67108864 bytes.
		const QByteArray body = reply->read(RemoteClimateAccess::MAX_REPLY_SIZE + 1);
		if (body.size() > RemoteClimateAccess::MAX_REPLY_SIZE)
			throw ZEK::Exception("Reply too large.", "[AddClimateDataDialog::requestFinished]");
		WTX::ClimateDataLoader loader;
		std::istringstream in(std::string(body.constData(), static_cast<size_t>(body.size())), std::ios::binary);
		loader.readClimateDataZEK(in, false);
		// City and country from the catalogue are set before writing, so they replace whatever the
		// loader has read for them.
		loader.m_city = station.m_city.toStdString();
		loader.m_country = station.m_country.toStdString();
		// Tested just before writing, because the file may have appeared during the download, for
		// example when the same station was requested twice.
		if (QFileInfo::exists(target)) {
			Panelo::Dialogs::information(this, tr("Climate data import"), tr("Climate file already exists. Climate not added."));
			return;
		}
		if (!QDir().mkpath(QFileInfo(target).absolutePath()))
			throw ZEK::Exception("Cannot create directory.", "[AddClimateDataDialog::requestFinished]");
		loader.writeClimateDataZEK(target.toStdString());
		Panelo::Dialogs::information(this, tr("Climate data import"), tr("Climate added to user database."));
		StationInformation added = station;
		// Reads the written file back with its data, so the record describes the local copy and is
		// marked as a user database station instead of a remote one.
		added.readInfo(QFileInfo(target), StationInformation::T_UserClimateDatabase, true, false);
		added.m_categories = categories;
		emit addStation(added);
	}
	catch (const ZEK::Exception &) {
		Panelo::Dialogs::critical(this, tr("Climate data import"), tr("Cannot read climate data."));
	}
}

// Only reports the failure. Qt emits finished() after errorOccurred(), so requestFinished()
// removes the map entry and deletes the reply.
void AddClimateDataDialog::requestError(QNetworkReply::NetworkError) {
	QNetworkReply * reply = qobject_cast<QNetworkReply *>(sender());
	Panelo::Dialogs::critical(this, tr("Remote access error"), RemoteClimateAccess::errorText(reply));
	m_ui.pushButtonAdd->setEnabled(true);
}

} // namespace WTXGUI
