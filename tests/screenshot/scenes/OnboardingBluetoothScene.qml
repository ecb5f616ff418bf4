// The introduction at page 4.
OnboardingScene {
    page: 4
}
