' Class methods and properties updating members.
Class Account
  Private balance_
  Public Count

  Private Sub Class_Initialize()
    balance_ = 0
    Count = 0
  End Sub

  Public Property Get Balance()
    Balance = balance_
  End Property

  Public Property Let Balance(value)
    balance_ = value
  End Property

  Public Sub Deposit(amount)
    balance_ = (balance_ + amount) Mod 100003
    Count = Count + 1
  End Sub
End Class

Function Run(n)
  Dim account, i
  Set account = New Account
  For i = 1 To n
    account.Deposit i
    If account.Balance > 50000 Then
      account.Balance = account.Balance - 50000
    End If
  Next
  Run = account.Balance & " " & account.Count
End Function
