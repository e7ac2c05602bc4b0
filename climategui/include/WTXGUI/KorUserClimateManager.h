#ifndef KorUserClimateManagerH
#define KorUserClimateManagerH

#include <QDialog>

class QDialogButtonBox;
class QTabWidget;

/*! Frame of the user climate database manager: tabs "Show and remove", "Add climate" and
	"Page" without content. Accepting and rejecting only close it; nothing changes. */
class KorUserClimateManager : public QDialog {
	Q_OBJECT
public:
	explicit KorUserClimateManager(QWidget * parent = nullptr);
	~KorUserClimateManager() override;

	/*! The form. */
	struct Ui {
		QTabWidget *		tabWidget = nullptr;
		QWidget *			tabShow = nullptr;
		QWidget *			tabAdd = nullptr;
		QWidget *			tab = nullptr;
		QDialogButtonBox *	buttonBox = nullptr;
	};
	const Ui & ui() const { return m_ui; }

protected:
	void changeEvent(QEvent * event) override;

private:
	void retranslateUi();

	Ui	m_ui;
};

#endif // KorUserClimateManagerH
