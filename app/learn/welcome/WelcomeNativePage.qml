import QtQuick
import Quendal

// The welcome's native-language page: the language list and Continue. WelcomeView pushes it by
// file, so nothing of it is compiled before the learner gets here.
//
//   stack.push(Qt.createComponent("WelcomeNativePage.qml"), { welcome: model })
WelcomePage {
    id: page

    required property WelcomeViewModel welcome

    objectName: "welcome.page.language"
    title: "Native language"
    bottomBar: PrimaryButtonStyle {
        objectName: "welcome.language.next"
        text: page.welcome.continueText
        enabled: page.welcome.canContinue
        onClicked: page.welcome.confirmNativeLanguage()
    }
    ListSection {
        width: parent.width
        header: "Your native language"
        footer: "Words, example sentences and explanations are translated into it. You can change it later in the settings."
        LanguagePickerList {
            width: parent.width
            vocabulary: page.welcome.vocabulary
        }
    }
}
