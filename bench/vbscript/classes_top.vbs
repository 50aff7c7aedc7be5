' Class methods and properties called from the top level on an object in a module variable.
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

Dim n, savings, i
n = CLng(InputBox("n"))
Set savings = New Account
For i = 1 To n
  savings.Deposit i
  If savings.Balance > 50000 Then
    savings.Balance = savings.Balance - 50000
  End If
Next
MsgBox savings.Balance & " " & savings.Count
