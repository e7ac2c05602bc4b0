#ifndef KorClimateTreeSelectorH
#define KorClimateTreeSelectorH

#include <vector>

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include "KorClimateFileInfo.h"

class QLabel;
class QTreeWidgetItem;

namespace Ui {
	class KorClimateTreeSelector;
}

/*! Lists the climate files (".c6b") of the built-in and the user climate database in a tree
	grouped by their categories (the sub-directories they lie in). A small bar per file tells
	which climate quantities it holds; check boxes hide files without solar radiation,
	long-wave radiation or driving-rain data. Picking a file emits climateSelected().
*/
class KorClimateTreeSelector : public QWidget {
	Q_OBJECT
public:
	explicit KorClimateTreeSelector(QWidget * parent = nullptr);
	~KorClimateTreeSelector() override;

	/*! Rescans both databases into the climate list; the tree stays as it is. */
	void updateClimateList();

	/*! Selects the first climate file shown under that name (exact text), without signals.
		False when there is none; the selection then stays as it was. */
	bool selectClimateByName(const QString & name);
	/*! Selects the climate file with that absolute path, without signals. False when it is
		not listed. */
	bool selectClimateFile(const QString & absoluteFilePath);
	/*! The information of the selected climate file; a default object when none is selected. */
	KorClimateFileInfo selectedClimate() const;

	/*! Shows or hides the button that opens the user climate manager. */
	void setUserClimateManagerButtonVisible(bool visible);

public slots:
	/*! Rescans both databases and rebuilds the tree. */
	void update();

signals:
	/*! A climate file became the selected item; a default object when a rebuild lost the
		selected file. */
	void climateSelected(KorClimateFileInfo climate);

private slots:
	/*! Rebuilds the tree from the climate list with the current start level and filters. */
	void updateTreeView();
	void onClimateSelectionChanged();
	void on_spinBox_valueChanged(int value);
	void on_toolButtonExpandAll_clicked();
	void on_toolButtonCollapsAll_clicked();
	void on_toolButtonAddClimateFile_clicked();
	void on_toolButtonUserClimateManager_clicked();

private:
	/*! Reads the files of one database into the climate list. */
	void readDatabase(const QString & directory, int dbType);
	/*! The climate list entry of that file; nullptr when there is none. */
	const KorClimateFileInfo * climateByPath(const QString & absoluteFilePath) const;
	/*! The climate items of the tree whose name (column 1) is the text, in tree order. */
	QList<QTreeWidgetItem *> climateItemsNamed(const QString & name) const;
	/*! Clears the selection and selects the item, without signals. */
	void selectItem(QTreeWidgetItem * item);

	/*! Names the files the last scan left out below the tree (hidden when there are none). */
	void showUnreadableFiles();

	Ui::KorClimateTreeSelector *		m_ui;
	/*! One entry per readable file: built-in database first, then the user's. */
	std::vector<KorClimateFileInfo>		m_climateList;
	/*! The files of the last scan that could not be read: file name and the reader's reason. */
	QList<QPair<QString, QString> >		m_unreadableFiles;
	/*! The line below the tree that names the unreadable files. */
	QLabel *							m_labelUnreadable = nullptr;
};

#endif // KorClimateTreeSelectorH
