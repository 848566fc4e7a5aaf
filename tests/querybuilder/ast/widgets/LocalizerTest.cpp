/*
 * Checks the language sources, the drawings of the set operators and the base of the properties
 * forms. A language source is an ini-like text; the language manager holds the current one, from
 * which Localized and the forms take their texts, falling back to defaults when none is set. The
 * form tests drive a small form through its dialog and then switch the language while it exists.
 * Because the manager outlives a test, each test that sets a source also takes it back.
 */
#include <QLineEdit>
#include <QTabWidget>

#include "platform/widgets/Guard.h"
#include "platform/widgets/Layout.h"
#include "querybuilder/ast/LanguageManager.h"
#include "querybuilder/ast/SQLContext.h"
#include "querybuilder/ast/widgets/PropertiesForm.h"
#include "querybuilder/ast/widgets/SetOperatorBitmap.h"
#include "tests/support/Windows.h"

// Stands in for the query model, which lies above this library.
class TvqQueryBuilderControlOwner {};

namespace {

using testing::ElementsAre;

TEST(LanguageTest, ReadsTextsOfSeveralLinesAndLists) {
    const TvqQBLanguageSource source("Test",
                                     "Lost=1\n[General Settings]\nCharSet=russian_charset\nBiDiMode=bidilefttoright\n"
                                     "[ Form ]\r\n; One=comment\n One = \xC4\xE0 \nOneX=1\nLong.2=c\n"
                                     "[form]\nLong.0=a\nList.Item5=y\nList.Item0=x\n");
    EXPECT_EQ(source.Charset(), 204);
    EXPECT_TRUE(source.RightToLeft());
    // The bytes C4 E0 become Да through the Russian charset. Section names ignore case and
    // surrounding blanks, but keys do not ignore case, as the next check shows.
    EXPECT_EQ(source.ReadString("FORM", "One", "?"), "Да");
    EXPECT_EQ(source.ReadString("Form", "one", "?"), "?");
    // The lines come from two sections of the same name and are put in order by number; the
    // missing Long.1 leaves an empty line.
    EXPECT_EQ(source.ReadString("Form", "Long", "?"), "a\r\n\r\nc");
    // The item numbers only set the order: Item0 and Item5 fill the first two places, and the
    // third keeps its default.
    EXPECT_THAT(source.ReadStrings("Form", "List", {"1", "2", "3"}), ElementsAre("x", "y", "3"));
}

TEST(LanguageTest, WritingKeepsEveryCharacterAndTheOtherKeys) {
    TvqQBLanguageSource source("Test", "[S]\nEdit.0=a\nEdit.1=b\nEdit.2=c\nEditMenu=kept");
    // The new text has two lines where the old had three, so Edit.2 must go, or c would reappear
    // at the end. EditMenu merely shares the prefix and must survive.
    source.WriteString("S", "Edit", "日本\r\nДа");
    source.WriteStrings("S", "List", {"ß"});
    EXPECT_EQ(source.ReadString("S", "Edit", ""), "日本\r\nДа");
    EXPECT_EQ(source.ReadString("S", "EditMenu", ""), "kept");
    EXPECT_THAT(source.ReadStrings("S", "List", {"1", "2"}), ElementsAre("ß", "2"));
}

TEST(LanguageTest, TheProgramCarriesTwelveLanguagesAndUsesNone) {
    TvqQBLanguageManager& manager = GetLanguageManager();
    QStringList texts;
    for (const TvqQBLanguageSource& source : manager.Sources()) {
        manager.SetCurrentSource(&source);
        texts << Localized("vqQBGCExpression", "?");
    }
    manager.SetCurrentSource(nullptr);
    EXPECT_THAT(texts, ElementsAre("Expression", "Ausdruck", "Expresión", "Espressione", "表达式", "Výraz", "Expressão",
                                   "İfade", "式", "Выражение", "Uttryck", "Expression"));
    EXPECT_EQ(Localized("vqQBGCExpression", "default"), "default");
}

TEST(SetOperatorBitmapTest, EveryOperatorHasADrawing) {
    for (const char* text : {"Union", "union all", "Except", "Except All", "Minus", "Intersect", "Intersect All"})
        EXPECT_FALSE(GetSetOperatorBitmap(text).isNull()) << text;
    // The lookup ignores case but not spacing, so two blanks find nothing.
    EXPECT_TRUE(GetSetOperatorBitmap("Union  All").isNull());
}

struct TAliasForm : TvqQBPropertiesForm {
    TAliasForm() {
        SetUp("TAliasForm", "Properties", Tabs{pc, Tab{tsMain, "Main", Form{{"&Alias", eAlias}}}},
              {"pc.tsMain.Caption"});
    }

    void LoadProperties() override { eAlias->setText(Alias); }
    void ApplyProperties() override { Alias = eAlias->text(); }
    // Throwing is how a form refuses OK: the message goes to the exception handler and the dialog
    // stays open for another try.
    void ValidateProperties() override {
        if (eAlias->text().isEmpty())
            throw Exception("No alias");
    }

    CONTROL(QTabWidget, pc);
    CONTROL(QWidget, tsMain);
    CONTROL(QLineEdit, eAlias);
    QString Alias = "old";
};

using PropertiesFormTest = TWindowTest;

TEST_F(PropertiesFormTest, AppliesOnlyWhatIsValidAndConfirmed) {
    TAliasForm form;
    TvqBaseSQLContext context;
    TvqQueryBuilderControlOwner owner;
    // Must be registered before Execute, which returns only once the dialog is closed.
    Dialogs.Expect([](QDialog& dialog) {
        Screenshot(dialog, "properties-form");
        Type(dialog, "eAlias", "cancelled");
        Click(dialog, "bCancel");
    });
    EXPECT_FALSE(form.Execute(owner, context));
    EXPECT_EQ(form.Alias, "old");

    QString shown;
    const TExceptionHandler former =
        SetExceptionHandler([&](const std::exception& error) { shown = MessageOf(error); });
    Dialogs.Expect([](QDialog& dialog) {
        Type(dialog, "eAlias", "");
        Click(dialog, "bOk");
        Type(dialog, "eAlias", "new");
        Click(dialog, "bOk");
    });
    EXPECT_TRUE(form.Execute(owner, context));
    // The handler refers to the local variable shown, so the former one has to be back before the
    // test ends.
    SetExceptionHandler(former);
    EXPECT_EQ(shown, "No alias");
    EXPECT_EQ(form.Alias, "new");
}

TEST_F(PropertiesFormTest, FollowsTheCurrentLanguage) {
    TAliasForm form;
    const auto texts = [&] {
        return QStringList{form.windowTitle(), TextOf(form, "bCancel"), form.findChild<QTabWidget*>()->tabText(0)};
    };
    // The form already exists when the source is set, so its texts must change in place. There is
    // no BiDiMode here; the Hebrew charset alone turns the form right to left.
    const TvqQBLanguageSource language("Test",
                                       "[General Settings]\nCharSet=HEBREW_CHARSET\n[TAliasForm]\nCaption=A\n"
                                       "pButtons.bCancel.Caption=B\npc.tsMain.Caption=C");
    GetLanguageManager().SetCurrentSource(&language);
    EXPECT_THAT(texts(), ElementsAre("A", "B", "C"));
    EXPECT_TRUE(form.isRightToLeft());
    // The manager holds a pointer to a local object, which must be withdrawn before that object
    // goes.
    GetLanguageManager().SetCurrentSource(nullptr);
    EXPECT_THAT(texts(), ElementsAre("Properties", "Cancel", "Main"));
}

}  // namespace
