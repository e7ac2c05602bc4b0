#ifndef KorvinaTest_UnexpectedDialogsH
#define KorvinaTest_UnexpectedDialogsH

#include <gtest/gtest.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>

namespace KorvinaTest {

/*! Replaces every standard dialog of \a h by a stand-in that fails the running test and returns
	at once, so that a test that opens a dialog it did not expect fails instead of waiting.
	A library's dialog guard calls it at the start of each test and then replaces the hooks its
	tests expect. Include only from test programs that link Panelo.
*/
inline void failOnEveryDialog(Panelo::Dialogs::Hooks & h) {
	h.critical = [](QWidget *, const QString & t, const QString & x) {
		ADD_FAILURE() << "unexpected critical box: " << t.toStdString() << ": " << x.toStdString(); };
	h.information = [](QWidget *, const QString & t, const QString & x) {
		ADD_FAILURE() << "unexpected information box: " << t.toStdString() << ": " << x.toStdString(); };
	h.informationWithCheckBox = [](QWidget *, const QString & t, const QString &, const QString &) {
		ADD_FAILURE() << "unexpected box: " << t.toStdString(); return false; };
	h.informationOkClose = [](QWidget *, const QString & t, const QString &, const QString &) {
		ADD_FAILURE() << "unexpected box: " << t.toStdString(); return false; };
	h.question = [](QWidget *, const QString & t, const QString &) {
		ADD_FAILURE() << "unexpected question: " << t.toStdString(); return false; };
	h.questionWithButtons = [](QWidget *, const QString & t, const QString &, QMessageBox::StandardButtons,
		QMessageBox::StandardButton) {
		ADD_FAILURE() << "unexpected question: " << t.toStdString(); return QMessageBox::Cancel; };
	h.getOpenFileName = [](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
		ADD_FAILURE() << "unexpected file dialog"; return QString(); };
	h.getSaveFileName = h.getOpenFileName;
	h.getExistingDirectory = [](QWidget *, const QString &, const QString &, QFileDialog::Options) {
		ADD_FAILURE() << "unexpected directory dialog"; return QString(); };
	h.getColor = [](const QColor &, QWidget *, const QString &, QColorDialog::ColorDialogOptions) {
		ADD_FAILURE() << "unexpected colour dialog"; return QColor(); };
	h.exec = [](QDialog &) { ADD_FAILURE() << "unexpected modal dialog"; return 0; };
}

/*! Test listener: every test starts with the standard dialogs and process starts replaced by
	failing stand-ins, and ends with the defaults back. A test program appends it to the listeners
	of its test run.
*/
class DialogGuard : public ::testing::EmptyTestEventListener {
public:
	void OnTestStart(const ::testing::TestInfo &) override {
		failOnEveryDialog(Panelo::Dialogs::hooks());
		Panelo::ProcessStarter::setStartFunction([](const QString & p, const QStringList &) {
			ADD_FAILURE() << "unexpected process start: " << p.toStdString(); return false; });
		Panelo::ProcessStarter::setStartWithIdFunction([](const QString & p, const QStringList &, qint64 &) {
			ADD_FAILURE() << "unexpected process start: " << p.toStdString(); return false; });
	}
	void OnTestEnd(const ::testing::TestInfo &) override {
		Panelo::Dialogs::restoreDefaults();
		Panelo::ProcessStarter::setStartFunction(Panelo::ProcessStarter::StartFunction());
		Panelo::ProcessStarter::setStartWithIdFunction(Panelo::ProcessStarter::StartWithIdFunction());
	}
};

} // namespace KorvinaTest

#endif // KorvinaTest_UnexpectedDialogsH
