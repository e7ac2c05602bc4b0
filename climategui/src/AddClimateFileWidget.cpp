/*
 * Builds a form in which a climate file is picked, named, sorted into up to four categories and
 * shown in advance in the tree of the user database. The caller runs setSettings first: it fills
 * the tree and the category boxes and makes the connections without which edits have no effect. A
 * picked file goes through climateFileChanged, which reads it and fills the fields. Edits of the
 * name or a category then end in updateUI, which replaces the tree entry. The outcome is fetched
 * with targetPath and stationInformation, which both work from the current contents of the fields.
 */
#include "WTXGUI/AddClimateFileWidget.h"

#include <set>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>
#include <Panelo/FileTreeSelector.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include "WTXGUI/RemoteClimateAccess.h"

namespace WTXGUI {

AddClimateFileWidget::AddClimateFileWidget(QWidget * parent) :
	QWidget(parent)
{
	setObjectName("WTXGUI__AddClimateFileWidget");
	resize(972, 739);
	setWindowTitle(tr("Form"));
	QGridLayout * grid = new QGridLayout(this);

	QHBoxLayout * top = new QHBoxLayout;
	top->setObjectName("horizontalLayout");
	QLabel * label10 = new QLabel(tr("Climate file"), this);
	label10->setObjectName("label_10");
	top->addWidget(label10);
	m_ui.editClimatePath = new Panelo::BrowseFilenameWidget(this);
	m_ui.editClimatePath->setObjectName("editClimatePath");
	top->addWidget(m_ui.editClimatePath, 1);
	grid->addLayout(top, 0, 0, 1, 2);

	m_ui.groupBoxUserClimateTree = new QGroupBox(tr("Current user climate"), this);
	m_ui.groupBoxUserClimateTree->setObjectName("groupBoxUserClimateTree");
	QVBoxLayout * treeLayout = new QVBoxLayout(m_ui.groupBoxUserClimateTree);
	m_ui.widgetFileSelector = new Panelo::FileTreeSelector(m_ui.groupBoxUserClimateTree);
	m_ui.widgetFileSelector->setObjectName("widgetFileSelector");
	m_ui.widgetFileSelector->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
	m_ui.widgetFileSelector->setMinimumWidth(200);
	treeLayout->addWidget(m_ui.widgetFileSelector, 1);
	grid->addWidget(m_ui.groupBoxUserClimateTree, 1, 0);

	m_ui.groupBoxNameCategory = new QGroupBox(tr("Name and category"), this);
	m_ui.groupBoxNameCategory->setObjectName("groupBoxNameCategory");
	QGridLayout * fields = new QGridLayout(m_ui.groupBoxNameCategory);
	// Puts a caption into column 0 of the given row and returns it, so that a caller can adjust it
	// further, as the long hint about the categories does with its word wrap.
	auto addLabel = [this, fields](const char * name, const QString & text, int row, int span) {
		QLabel * l = new QLabel(text, m_ui.groupBoxNameCategory);
		l->setObjectName(name);
		fields->addWidget(l, row, 0, 1, span);
		return l;
	};
	addLabel("label", tr("Country"), 0, 1);
	m_ui.lineEditCountry = new QLineEdit(m_ui.groupBoxNameCategory);
	m_ui.lineEditCountry->setObjectName("lineEditCountry");
	m_ui.lineEditCountry->setReadOnly(true);
	fields->addWidget(m_ui.lineEditCountry, 0, 1);
	addLabel("label_2", tr("City"), 1, 1);
	m_ui.lineEditCity = new QLineEdit(m_ui.groupBoxNameCategory);
	m_ui.lineEditCity->setObjectName("lineEditCity");
	m_ui.lineEditCity->setReadOnly(true);
	fields->addWidget(m_ui.lineEditCity, 1, 1);
	addLabel("label_3", tr("Name and categories"), 2, 2);
	addLabel("label_4", tr("The categories will be used as directories. Maximum 4 categories are possible. Empty categories will not be used."), 3, 2)->setWordWrap(true);
	addLabel("label_9", tr("Name"), 4, 1);
	m_ui.lineEditFileName = new QLineEdit(m_ui.groupBoxNameCategory);
	m_ui.lineEditFileName->setObjectName("lineEditFileName");
	fields->addWidget(m_ui.lineEditFileName, 4, 1);
	const char * const labelNames[4] = { "label_5", "label_6", "label_7", "label_8" };
	// Box i goes into row 5 + i: the first category gets label_5 in row 5, the fourth label_8 in
	// row 8. The button row at 9 and the stretch at 10 depend on this count.
	for (int i = 0; i < 4; ++i) {
		addLabel(labelNames[i], tr("Category %1").arg(i + 1), 5 + i, 1);
		m_ui.comboBoxCategory[i] = new QComboBox(m_ui.groupBoxNameCategory);
		m_ui.comboBoxCategory[i]->setObjectName(QString("comboBoxCategory%1").arg(i + 1));
		// Only an editable box owns a line edit. setSettings connects to box->lineEdit(), which
		// would be null without this.
		m_ui.comboBoxCategory[i]->setEditable(true);
		fields->addWidget(m_ui.comboBoxCategory[i], 5 + i, 1);
	}
	QHBoxLayout * buttons = new QHBoxLayout;
	buttons->setObjectName("horizontalLayout_2");
	buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
	m_ui.pushButtonUpdate = new QPushButton(tr("Update"), m_ui.groupBoxNameCategory);
	m_ui.pushButtonUpdate->setObjectName("pushButtonUpdate");
	buttons->addWidget(m_ui.pushButtonUpdate);
	fields->addLayout(buttons, 9, 1);
	fields->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 10, 1);
	grid->addWidget(m_ui.groupBoxNameCategory, 1, 1);

	// Links on_pushButtonUpdate_clicked to the button by its object name, so the names must be set
	// and the children must exist before this call.
	QMetaObject::connectSlotsByName(this);
}

AddClimateFileWidget::~AddClimateFileWidget() = default;

// May be called again when the settings change: the boxes are emptied and refilled, and no
// connection is made twice. The name and category group stays disabled until a file has been read.
void AddClimateFileWidget::setSettings(ClimateGuiSettings settings) {
	m_settings = settings;
	m_ui.editClimatePath->setup(QString(), true, true, tr("Climate files (*.c6b *.wac *.epw);; All files (*.*)"),
		m_settings.m_dontUseNativeDialogs);
	m_ui.widgetFileSelector->setOption(Panelo::FileTreeSelector::SHOW_EXTENSIONS, false);
	m_ui.widgetFileSelector->setOption(Panelo::FileTreeSelector::SELECTABLE_DIRECTORIES, false);
	m_ui.widgetFileSelector->setOption(Panelo::FileTreeSelector::MULTI_SELECTION, false);
	// an empty setting means no user database: nothing is scanned
	if (!m_settings.m_userClimateDatabaseDir.trimmed().isEmpty())
		m_ui.widgetFileSelector->setDirectory(m_settings.m_userClimateDatabaseDir, true);

	// One set for each directory level, which gives sorted names without duplicates. A file below
	// DE/TRY adds "DE" to names[0] and "TRY" to names[1]; levels below the fourth are ignored.
	std::set<QString> names[4];
	for (const Panelo::FileTreeSelector::FileEntry & e : m_ui.widgetFileSelector->fileEntries()) {
		if (e.m_additional)
			continue;
		for (int i = 0; i < 4 && i < e.m_subDirectories.size(); ++i)
			names[i].insert(e.m_subDirectories[i]);
	}
	for (int i = 0; i < 4; ++i) {
		QComboBox * box = m_ui.comboBoxCategory[i];
		// On a repeated call the connections already exist. Without the blocker, clearing and
		// filling would run updateUI with half-filled boxes.
		const QSignalBlocker block(box);
		box->clear();
		for (const QString & n : names[i])
			box->addItem(n);
		// Adding the first item to an empty box selects it. Index and text are reset so that no
		// category is in use until the user picks or types one.
		box->setCurrentIndex(-1);
		box->setEditText(QString());
	}
	m_ui.groupBoxNameCategory->setEnabled(false);

	// The unique connections keep a second setSettings from running the slots twice for one edit.
	// They work because the slots are member functions; lambdas could not be told apart.
	connect(m_ui.editClimatePath, &Panelo::BrowseFilenameWidget::editingFinished, this,
		&AddClimateFileWidget::climateFileChanged, Qt::UniqueConnection);
	connect(m_ui.lineEditFileName, &QLineEdit::editingFinished, this, &AddClimateFileWidget::updateUI, Qt::UniqueConnection);
	for (QComboBox * box : m_ui.comboBoxCategory) {
		connect(box->lineEdit(), &QLineEdit::editingFinished, this, &AddClimateFileWidget::updateUI, Qt::UniqueConnection);
		connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
			&AddClimateFileWidget::currentIndexChanged, Qt::UniqueConnection);
	}
}

// Empties the fields first, so that nothing of the previous file is left if the new one fails.
// Listeners of fileSelected get the bare file name after a successful read and an empty string
// when there is no file or it could not be read.
void AddClimateFileWidget::climateFileChanged() {
	const QString file = m_ui.editClimatePath->filename();
	m_ui.groupBoxNameCategory->setEnabled(false);
	m_ui.lineEditCity->clear();
	m_ui.lineEditCountry->clear();
	{
		const QSignalBlocker block(m_ui.lineEditFileName);
		m_ui.lineEditFileName->clear();
	}
	if (file.isEmpty()) {
		emit fileSelected(QString());
		return;
	}
	try {
		WTX::ClimateDataLoader loader;
		// Must come before the group is enabled: an exception thrown here leaves name and
		// categories locked and leads straight to the handler below.
		loader.readClimateData(ZEK::Path(file.toStdString()), false);
		m_ui.groupBoxNameCategory->setEnabled(true);
		const QFileInfo fi(file);
		{
			const QSignalBlocker block(m_ui.lineEditFileName);
			m_ui.lineEditFileName->setText(fi.fileName());
		}
		m_ui.lineEditCity->setText(QString::fromStdString(loader.m_city));
		m_ui.lineEditCountry->setText(QString::fromStdString(loader.m_country));
		emit fileSelected(fi.fileName());
		updateUI();
	}
	catch (const ZEK::Exception & ex) {
		Panelo::Dialogs::critical(this, tr("Error while loading climate file"), QString::fromStdString(ex.what()));
		// Reaches into the browse widget for its line edit. With that edit's signals blocked,
		// emptying it is not announced as another change.
		if (QLineEdit * edit = m_ui.editClimatePath->findChild<QLineEdit *>()) {
			const QSignalBlocker block(edit);
			edit->clear();
		}
		emit fileSelected(QString());
		// The name field was emptied at the start, so this call just takes the previous entry out
		// of the tree.
		updateUI();
	}
}

// Returns the categories in box order and closes gaps: with "DE", "", "TRY", "" the result is DE,
// TRY, and the third box supplies the second directory level.
QStringList AddClimateFileWidget::categories() const {
	QStringList result;
	for (const QComboBox * box : m_ui.comboBoxCategory)
		if (!box->currentText().isEmpty())
			result << box->currentText();
	return result;
}

// Removes the earlier entry before adding the new one, so that renaming does not leave a trail of
// old names in the tree. An empty name adds nothing.
void AddClimateFileWidget::updateUI() {
	m_ui.widgetFileSelector->clearAdditionalFiles();
	if (!m_ui.lineEditFileName->text().isEmpty())
		m_ui.widgetFileSelector->addAdditionalFile(m_ui.lineEditFileName->text(), categories());
}

void AddClimateFileWidget::currentIndexChanged(int) {
	updateUI();
}

void AddClimateFileWidget::on_pushButtonUpdate_clicked() {
	updateUI();
}

// Returns the first text that cannot serve as a single path component, categories before the name,
// so that it can be shown to the user. An empty name gives an empty result too, just like valid
// input, so callers have to test for it separately, as targetPath does.
QString AddClimateFileWidget::invalidNameOrCategory() const {
	for (const QString & c : categories())
		if (!isPlainPathComponent(c))
			return c;
	const QString name = m_ui.lineEditFileName->text();
	if (!isPlainPathComponent(name))
		return name;
	return QString();
}

// Joins database directory, categories and name: "/db" with DE, TRY and "a.c6b" gives
// "/db/DE/TRY/a.c6b". The result is an empty path if the name is empty, a component is not usable
// or no user database is set, so callers must check it.
ZEK::Path AddClimateFileWidget::targetPath() const {
	const QString name = m_ui.lineEditFileName->text();
	if (name.isEmpty() || !invalidNameOrCategory().isEmpty() || m_settings.m_userClimateDatabaseDir.trimmed().isEmpty())
		return ZEK::Path();
	ZEK::Path rel;
	for (const QString & c : categories())
		rel.appendPath(ZEK::Path(c.toStdString()));
	rel.appendPath(ZEK::Path(name.toStdString()));
	if (rel.extension() != "c6b")
		rel.addExtension("c6b");
	return ZEK::Path(m_settings.m_userClimateDatabaseDir.toStdString()) / rel;
}

// Describes the file as it will appear in the user database: the path is the target, while the
// data is read from the chosen source file. Without a name the station carries nothing but the
// language.
StationInformation AddClimateFileWidget::stationInformation() const {
	if (m_ui.lineEditFileName->text().isEmpty())
		return StationInformation(m_settings.m_langId);
	StationInformation s(m_ui.lineEditFileName->text(), QString::fromStdString(targetPath().str()),
		StationInformation::T_UserClimateDatabase, m_settings.m_langId);
	s.readInfo(QFileInfo(m_ui.editClimatePath->filename()), StationInformation::T_UserClimateDatabase, true, false);
	// Set after readInfo, so that the values of the form are the ones that count.
	s.m_categories = categories();
	s.m_country = m_ui.lineEditCountry->text();
	s.m_city = m_ui.lineEditCity->text();
	return s;
}

// Reads the chosen source file into a temporary station on each call; the answer does not depend
// on the target path or the categories.
bool AddClimateFileWidget::hasUsableData() const {
	if (m_ui.lineEditFileName->text().isEmpty())
		return false;
	StationInformation s(m_settings.m_langId);
	s.readInfo(QFileInfo(m_ui.editClimatePath->filename()), StationInformation::T_UserClimateDatabase, true, false);
	return s.hasUsableData();
}

} // namespace WTXGUI
